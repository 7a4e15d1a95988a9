#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/fieldless_response.h"
#include "client_server_protocol/core/request.h"
#include "client_server_protocol/impl/message_fields.h"

#define CLIENT_SERVER_PROTOCOL_SET_TEXT_MESSAGES_READ_TIMESTAMPS_REQUEST_FIELDS(F) \
    F(textMessageIds, Int64ListShownBySize)                                        \
    /* empty, or as long as textMessageIds */                                      \
    F(readTimestamps, OptionalInt64ListShownBySize)

namespace client_server_protocol {

// The user has read text messages: their ids and, in the same order, the time
// each was read (UTC ms). Without times the server uses its own current time
// for every listed message. Answered by SetTextMessagesReadTimestampsResponse.
//
// Arguments: Int32 request id, Int64List text message ids, Int64List read
// times (optional on reading, always written, possibly empty).
class SetTextMessagesReadTimestampsRequest : public Request
{
    // By index. The third argument is read when there are at least three and
    // must then be an Int64List. A missing or mistyped argument logs "Wrong
    // args:" at critical level and gives the null request; read times that are
    // neither empty nor as many as the ids log "Wrong readTimestamps size" at
    // critical level and give the null request. Further arguments are ignored.
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(SetTextMessagesReadTimestampsRequest, Request,
                                          CLIENT_SERVER_PROTOCOL_SET_TEXT_MESSAGES_READ_TIMESTAMPS_REQUEST_FIELDS)
};

class SetTextMessagesReadTimestampsResponse
    : public FieldlessResponse<SetTextMessagesReadTimestampsResponse,
                               NetworkMessageType::SetTextMessagesReadTimestampsResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
