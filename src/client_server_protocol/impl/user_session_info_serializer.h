#pragma once

#include "persistent_data_entities/session/user_session_info.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>

// The sessions of a user as clients receive them, in order.
using UserSessionInfoList = QList<UserSessionInfo>;

namespace client_server_protocol_impl {

// The byte form of a UserSessionInfo inside a message's ByteArray argument:
// empty for the null record, else an ArgList of ByteArray session id hash,
// Int64 created time, UInt32 IPv4 address and Int8 client type. A list is an
// ArgList with one ByteArray per record, in list order.
//
// Stateless; any thread.
class UserSessionInfoSerializer
{
public:
    UserSessionInfoSerializer() = delete;

    // Empty bytes give the null record and true. Bytes that are no ArgList,
    // or whose first four elements are missing or of another type, log the
    // reader's error at critical level and give false, *userSessionInfo
    // unchanged. An unknown client type reads as Unknown (with its own log).
    static bool fromByteArray(const QByteArray &bytes, UserSessionInfo *userSessionInfo);
    // Keeps the order and any repeats. False, *userSessionInfos unchanged,
    // when the bytes are no ArgList, an element is no ByteArray or a record
    // does not decode.
    static bool fromByteArray(const QByteArray &bytes, UserSessionInfoList *userSessionInfos);

    static QByteArray toByteArray(const UserSessionInfo &userSessionInfo);
    static QByteArray toByteArray(const UserSessionInfoList &userSessionInfos);
};

} // namespace client_server_protocol_impl
