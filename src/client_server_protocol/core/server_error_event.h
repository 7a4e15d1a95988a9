#pragma once

#include <QtCore/QString>

#include "client_server_protocol/core/network_message.h"
#include "client_server_protocol/impl/message_fields.h"

#define CLIENT_SERVER_PROTOCOL_SERVER_ERROR_EVENT_FIELDS(F) \
    F(explanation, String)

namespace client_server_protocol {

// Tells a client that a message it sent was not processed, and why.
// Arguments: the explanation (String).
class ServerErrorEvent : public NetworkMessage
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(ServerErrorEvent, Event, CLIENT_SERVER_PROTOCOL_SERVER_ERROR_EVENT_FIELDS)
};

} // namespace client_server_protocol
