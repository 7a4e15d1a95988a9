#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include "client_server_protocol/core/network_message.h"
#include "client_server_protocol/impl/message_fields.h"

#define CLIENT_SERVER_PROTOCOL_USER_SESSION_DELETED_EVENT_FIELDS(F) \
    F(userSessionIdHash, BytesShownAsHex)

namespace client_server_protocol {

// A session of the user ended; named by the 16-byte hash of its id.
//
// Argument: ByteArray session id hash.
class UserSessionDeletedEvent : public NetworkMessage
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(UserSessionDeletedEvent, Event,
                                          CLIENT_SERVER_PROTOCOL_USER_SESSION_DELETED_EVENT_FIELDS)
};

} // namespace client_server_protocol
