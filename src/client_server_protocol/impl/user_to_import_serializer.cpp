/*
 * Reads and writes a UserToImport and lists of them through the UserToImportFields table, whose
 * Field order is the wire order; reading writes nothing to the log. Lists are written through the
 * table but read by a hand-written loop. That loop stops quietly at the first element it cannot
 * read as a ByteArray.
 */
#include "client_server_protocol/impl/user_to_import_serializer.h"

#include "client_server_protocol/impl/record_fields.h"

#include "qtaux/qtaux_core/serialization/arg_reader.h"

namespace client_server_protocol_impl {

namespace record_fields {

using UserToImportFields = RecordFields<UserToImport, ReadErrors::Silent,
                                        Field<&UserToImport::userName, String>,
                                        Field<&UserToImport::password, String>,
                                        Field<&UserToImport::status, Enum8<UserStatus>>,
                                        Field<&UserToImport::isAdmin, Bool>,
                                        Field<&UserToImport::properties, Properties<UserProperties>>,
                                        Field<&UserToImport::roomIds, IdSet>,
                                        Field<&UserToImport::moderatedRoomIds, IdSet>>;

} // namespace record_fields

using record_fields::UserToImportFields;

bool UserToImportSerializer::fromByteArray(const QByteArray &bytes, UserToImport *userToImport)
{
    return UserToImportFields::fromByteArray(bytes, userToImport);
}

bool UserToImportSerializer::fromByteArray(const QByteArray &bytes, QList<UserToImport> *usersToImport)
{
    // The reader's errors are deliberately not examined: after one, hasNext()
    // is false and the list ends with what was read.
    ArgReader reader(bytes);
    QList<UserToImport> result;
    // Example: elements [A, 7, B] give [A, null record]. The Int64 fails as a ByteArray, its empty
    // bytes decode as the null record, and reading then stops.
    while (reader.hasNext()) {
        const QByteArray recordBytes = reader.readByteArray();
        UserToImport record;
        // Returning here, before the assignment below, leaves *usersToImport unchanged.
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
    return UserToImportFields::toByteArray(userToImport);
}

QByteArray UserToImportSerializer::toByteArray(const QList<UserToImport> &usersToImport)
{
    return UserToImportFields::listToByteArray(usersToImport);
}

} // namespace client_server_protocol_impl
