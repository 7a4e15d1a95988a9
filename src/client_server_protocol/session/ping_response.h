#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/response.h"
#include "client_server_protocol/impl/message_fields.h"

#define CLIENT_SERVER_PROTOCOL_PING_RESPONSE_FIELDS(F) \
    F(clientTimestampUtcInMillis, Int64)               \
    /* 0 without a third argument */                   \
    F(serverTimestampUtcInMillis, OptionalInt64)

namespace client_server_protocol {

// The answer to a PingRequest: its timestamp echoed and the server's clock.
// No error travels: one given to the error constructor stays in memory.
//
// Arguments: Int32 request id, Int64 client timestamp, then optionally Int64
// server timestamp.
class PingResponse : public Response
{
public:
    // The error constructor: both timestamps 0.
    PingResponse(qint32 requestId, const ResponseError &error);

    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(PingResponse, Response, CLIENT_SERVER_PROTOCOL_PING_RESPONSE_FIELDS)
};

} // namespace client_server_protocol
