/*
 * Turns UserToImport records and lists into ArgList bytes and back. A record is seven fields:
 * name, password, status, admin flag, properties, and two Int64 lists of room ids and moderated
 * room ids. Decoding a list walks the reader itself rather than going through record_list_codec,
 * while encoding a list uses the codec. A null record and an empty byte array stand for each
 * other.
 */
#include "client_server_protocol/src/impl/user_to_import_serializer.h"

#include "client_server_protocol/src/impl/record_list_codec.h"

#include "qtaux/qtaux_core/src/serialization/arg_list.h"
#include "qtaux/qtaux_core/src/serialization/arg_reader.h"

namespace client_server_protocol_impl {

bool UserToImportSerializer::fromByteArray(const QByteArray &bytes, UserToImport *userToImport)
{
    if (bytes.isEmpty()) {
        *userToImport = UserToImport();
        return true;
    }
    ArgReader reader(bytes);
    const QString userName = reader.readString();
    const QString password = reader.readString();
    const qint8 status = reader.readInt8();
    const bool isAdmin = reader.readBool();
    const QByteArray properties = reader.readByteArray();
    // Each id list is read as one element and turned into a FlatSet.
    const FlatSet<qint64> roomIds(reader.readInt64List());
    const FlatSet<qint64> moderatedRoomIds(reader.readInt64List());
    // A failed read returns false without logging, and *userToImport is not assigned.
    if (reader.hasError()) {
        return false;
    }
    *userToImport = UserToImport(userName, password, UserStatus::fromInt(status), isAdmin,
                                 UserProperties::fromByteArray(properties), roomIds, moderatedRoomIds);
    return true;
}

bool UserToImportSerializer::fromByteArray(const QByteArray &bytes, QList<UserToImport> *usersToImport)
{
    // The reader's errors are deliberately not examined: after one, hasNext()
    // is false and the list ends with what was read.
    ArgReader reader(bytes);
    QList<UserToImport> result;
    while (reader.hasNext()) {
        // Each list element is one record's bytes. An empty element decodes to a null record,
        // which is still appended.
        const QByteArray recordBytes = reader.readByteArray();
        UserToImport record;
        // The first record that fails to decode ends the whole decode, and *usersToImport keeps
        // its old contents.
        if (!fromByteArray(recordBytes, &record)) {
            return false;
        }
        result.append(record);
    }
    *usersToImport = result;
    return true;
}

QByteArray UserToImportSerializer::toByteArray(const UserToImport &userToImport)
{
    if (userToImport.isNull()) {
        return QByteArray();
    }
    ArgList args;
    args.appendString(userToImport.userName());
    args.appendString(userToImport.password());
    args.appendInt8(static_cast<qint8>(userToImport.status().toInt()));
    args.appendBool(userToImport.isAdmin());
    args.appendByteArray(userToImport.properties().toByteArray());
    // The room id sets are written as their values lists, which become FlatSets again on reading.
    args.appendInt64List(userToImport.roomIds().values());
    args.appendInt64List(userToImport.moderatedRoomIds().values());
    return args.toByteArray();
}

QByteArray UserToImportSerializer::toByteArray(const QList<UserToImport> &usersToImport)
{
    return record_list_codec::toByteArray(usersToImport,
                                          [](const UserToImport &userToImport) { return toByteArray(userToImport); });
}

} // namespace client_server_protocol_impl
