/*
 * Turns User records and lists of users into ArgList bytes and back. A user is eight fields in a
 * fixed order: id, name, password hash, status, admin flag, properties and two timestamps. Lists
 * go through record_list_codec, one call of the single-user functions per element. A null user and
 * an empty byte array stand for each other.
 */
#include "client_server_protocol/src/impl/user_serializer.h"

#include "client_server_protocol/src/impl/record_list_codec.h"

#include "qtaux/qtaux_core/src/serialization/arg_list.h"
#include "qtaux/qtaux_core/src/serialization/arg_reader.h"

#include <QtCore/QDebug>

namespace client_server_protocol_impl {

bool UserSerializer::fromByteArray(const QByteArray &bytes, User *user)
{
    // Empty bytes are the null user's encoding and decode successfully.
    if (bytes.isEmpty()) {
        *user = User();
        return true;
    }
    ArgReader reader(bytes);
    const qint64 userId = reader.readInt64();
    const QString userName = reader.readString();
    // The password hash is carried as a string, between the name and the 8-bit status.
    const QString passwordHash = reader.readString();
    const qint8 status = reader.readInt8();
    const bool isAdmin = reader.readBool();
    const QByteArray properties = reader.readByteArray();
    const qint64 createdUtcMillis = reader.readInt64();
    const qint64 lastModifiedUtcMillis = reader.readInt64();
    // Any failed read logs the error and returns false, leaving *user unassigned.
    if (reader.hasError()) {
        qCritical() << reader.errorText();
        return false;
    }
    *user = User(userId, userName, passwordHash, UserStatus::fromInt(status), isAdmin,
                 UserProperties::fromByteArray(properties), createdUtcMillis, lastModifiedUtcMillis);
    return true;
}

bool UserSerializer::fromByteArray(const QByteArray &bytes, QList<User> *users)
{
    // The codec writes straight into *users. Unlike the set-based serializers, there is no local
    // list here.
    return record_list_codec::fromByteArray(
            bytes, users, [](const QByteArray &recordBytes, User *record) { return fromByteArray(recordBytes, record); });
}

QByteArray UserSerializer::toByteArray(const User &user)
{
    if (user.isNull()) {
        return QByteArray();
    }
    ArgList args;
    args.appendInt64(user.userId());
    args.appendString(user.userName());
    args.appendString(user.passwordHash());
    // The status is narrowed to 8 bits to match readInt8 when decoding.
    args.appendInt8(static_cast<qint8>(user.status().toInt()));
    args.appendBool(user.isAdmin());
    args.appendByteArray(user.properties().toByteArray());
    args.appendInt64(user.createdUtcMillis());
    args.appendInt64(user.lastModifiedUtcMillis());
    return args.toByteArray();
}

QByteArray UserSerializer::toByteArray(const QList<User> &users)
{
    return record_list_codec::toByteArray(users, [](const User &user) { return toByteArray(user); });
}

} // namespace client_server_protocol_impl
