#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/fieldless_response.h"
#include "client_server_protocol/core/request.h"
#include "client_server_protocol/impl/message_fields.h"
#include "persistent_data_entities/entity_ids/flat_set.h"

#define CLIENT_SERVER_PROTOCOL_SET_USER_INTERCOM_SUMMARY_REQUEST_FIELDS(F) \
    F(listenInRoomIds, IdSet)                                              \
    F(talkToRoomIds, IdSet)                                                \
    F(watchVideoInRoomIds, IdSet)                                          \
    F(streamVideoToRoomIds, IdSet)

namespace client_server_protocol {

// The requesting session's intercom choices: the rooms in which the user
// listens, talks, watches camera video and streams camera video. Answered by
// SetUserIntercomSummaryResponse.
//
// Arguments: Int32 request id, then four Int64List room lists in that order
// (written ascending).
class SetUserIntercomSummaryRequest : public Request
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(SetUserIntercomSummaryRequest, Request,
                                          CLIENT_SERVER_PROTOCOL_SET_USER_INTERCOM_SUMMARY_REQUEST_FIELDS)
};

class SetUserIntercomSummaryResponse
    : public FieldlessResponse<SetUserIntercomSummaryResponse, NetworkMessageType::SetUserIntercomSummaryResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
