#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/network_message.h"
#include "client_server_protocol/impl/message_fields.h"

#define CLIENT_SERVER_PROTOCOL_INCOMING_CALL_EVENT_FIELDS(F) \
    F(callId, BytesShownAsHex)                               \
    F(roomId, Int64)                                         \
    F(callerUserId, Int64)

namespace client_server_protocol {

// A user calls: sent to every connected session of the callee.
//
// Arguments: ByteArray call id, Int64 room id, Int64 caller user id.
class IncomingCallEvent : public NetworkMessage
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(IncomingCallEvent, Event, CLIENT_SERVER_PROTOCOL_INCOMING_CALL_EVENT_FIELDS)
};

} // namespace client_server_protocol
