/*
 * Holds the id of the request a response answers: the null constructor sets it to 0, and the other
 * stores the given id unchecked.
 */
#include "kestro_server_control_executor/control_protocol/response.h"

namespace kestro_server_control_protocol {

Response::Response(NetworkMessageType type)
    : NetworkMessage(type, true)
    , m_requestId(0)
{
}

Response::Response(NetworkMessageType type, qint32 requestId)
    : NetworkMessage(type, false)
    , m_requestId(requestId)
{
}

} // namespace kestro_server_control_protocol
