#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/fieldless_response.h"
#include "client_server_protocol/core/request.h"
#include "client_server_protocol/impl/message_fields.h"
#include "persistent_data_entities/entity_ids/flat_set.h"

#define CLIENT_SERVER_PROTOCOL_SEND_NUDGE_REQUEST_FIELDS(F) \
    F(roomId, Int64)                                        \
    F(userIds, IdSet)

namespace client_server_protocol {

// Nudges the named users who are members of a room: each of their sessions
// gets NudgeEvent. Answered by SendNudgeResponse.
//
// Arguments: Int32 request id, Int64 room id, Int64List user ids (written
// ascending).
class SendNudgeRequest : public Request
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(SendNudgeRequest, Request, CLIENT_SERVER_PROTOCOL_SEND_NUDGE_REQUEST_FIELDS)
};

class SendNudgeResponse : public FieldlessResponse<SendNudgeResponse, NetworkMessageType::SendNudgeResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
