#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/network_message.h"
#include "client_server_protocol/impl/message_fields.h"

#define CLIENT_SERVER_PROTOCOL_NUDGE_EVENT_FIELDS(F) \
    F(roomId, Int64)                                 \
    F(senderUserId, Int64)

namespace client_server_protocol {

// A room member nudged the receiving user: sent to each of the user's
// sessions.
//
// Arguments: Int64 room id, Int64 sender user id.
class NudgeEvent : public NetworkMessage
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(NudgeEvent, Event, CLIENT_SERVER_PROTOCOL_NUDGE_EVENT_FIELDS)
};

} // namespace client_server_protocol
