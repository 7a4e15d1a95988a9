/*
 * Reads and writes a User and a list of users through the UserFields table, whose Field order is
 * the wire order for both directions; read failures are logged. The list forms wrap each user's
 * own bytes as one ByteArray element, so a list reads back only through the list overload.
 */
#include "client_server_protocol/impl/user_serializer.h"

#include "client_server_protocol/impl/record_fields.h"

namespace client_server_protocol_impl {

namespace record_fields {

using UserFields = RecordFields<User, ReadErrors::Logged,
                                Field<&User::userId, Int64>,
                                Field<&User::userName, String>,
                                Field<&User::passwordHash, String>,
                                Field<&User::status, Enum8<UserStatus>>,
                                Field<&User::isAdmin, Bool>,
                                Field<&User::properties, Properties<UserProperties>>,
                                Field<&User::createdUtcMillis, Int64>,
                                Field<&User::lastModifiedUtcMillis, Int64>>;

} // namespace record_fields

using record_fields::UserFields;

bool UserSerializer::fromByteArray(const QByteArray &bytes, User *user)
{
    return UserFields::fromByteArray(bytes, user);
}

// Unlike the text message set, nothing here is sorted or deduplicated.
bool UserSerializer::fromByteArray(const QByteArray &bytes, QList<User> *users)
{
    return UserFields::listFromByteArray(bytes, users);
}

QByteArray UserSerializer::toByteArray(const User &user)
{
    return UserFields::toByteArray(user);
}

QByteArray UserSerializer::toByteArray(const QList<User> &users)
{
    return UserFields::listToByteArray(users);
}

} // namespace client_server_protocol_impl
