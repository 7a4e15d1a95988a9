/*
 * Defines PingResponse: its error constructor zeroes both timestamps by hand, and the message
 * macro builds the rest from the field list.
 */
#include "client_server_protocol/session/ping_response.h"

namespace client_server_protocol {

PingResponse::PingResponse(qint32 requestId, const ResponseError &error)
    : Response(NetworkMessageType::PingResponse, requestId, error)
    , m_clientTimestampUtcInMillis(0)
    , m_serverTimestampUtcInMillis(0)
{
}

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(PingResponse, Response, CLIENT_SERVER_PROTOCOL_PING_RESPONSE_FIELDS)

} // namespace client_server_protocol
