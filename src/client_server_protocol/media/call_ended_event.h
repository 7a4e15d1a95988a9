#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include "client_server_protocol/core/network_message.h"
#include "client_server_protocol/impl/message_fields.h"
#include "client_server_protocol/media/call_end_reason.h"

#define CLIENT_SERVER_PROTOCOL_CALL_ENDED_EVENT_FIELDS(F)                   \
    F(callId, BytesShownAsHex)                                              \
    F(reason, Enum8WithoutNameSuffix<CallEndReason, CallEndReason::Failed>)

namespace client_server_protocol {

// A call ended for the receiving session, and why.
//
// Arguments: ByteArray call id, Int8 reason.
class CallEndedEvent : public NetworkMessage
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(CallEndedEvent, Event, CLIENT_SERVER_PROTOCOL_CALL_ENDED_EVENT_FIELDS)
};

} // namespace client_server_protocol
