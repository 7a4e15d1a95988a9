#pragma once

#include "persistent_data_entities/user/user.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>

namespace client_server_protocol_impl {

// The byte form of a User inside a message's ByteArray argument: empty for
// the null user, else an ArgList of Int64 id, String user name, String
// password hash (written as the record holds it: callers that send users to
// clients clear it first), Int8 status, Bool admin flag, ByteArray properties,
// Int64 created and Int64 last-modified time. A list is an ArgList with one
// ByteArray per user, in list order.
//
// Stateless; any thread.
class UserSerializer
{
public:
    UserSerializer() = delete;

    // Empty bytes give the null user and true. Bytes that are no ArgList, or
    // whose first eight elements are missing or of another type, log the
    // reader's error at critical level and give false, *user unchanged. An
    // unknown status reads as Suspended (with its own log).
    static bool fromByteArray(const QByteArray &bytes, User *user);
    // Keeps the order and any repeated users. False, *users unchanged, when
    // the bytes are no ArgList, an element is no ByteArray or a user does not
    // decode.
    static bool fromByteArray(const QByteArray &bytes, QList<User> *users);

    static QByteArray toByteArray(const User &user);
    static QByteArray toByteArray(const QList<User> &users);
};

} // namespace client_server_protocol_impl
