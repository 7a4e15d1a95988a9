#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include "client_server_protocol/core/network_message.h"
#include "client_server_protocol/impl/message_fields.h"

#define CLIENT_SERVER_PROTOCOL_CALL_ACCEPTED_EVENT_FIELDS(F) \
    F(callId, BytesShownAsHex)

namespace client_server_protocol {

// A callee session accepted the call: sent to the caller's session.
//
// Argument: ByteArray call id.
class CallAcceptedEvent : public NetworkMessage
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(CallAcceptedEvent, Event, CLIENT_SERVER_PROTOCOL_CALL_ACCEPTED_EVENT_FIELDS)
};

} // namespace client_server_protocol
