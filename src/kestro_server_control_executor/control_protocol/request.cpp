/*
 * Holds the request id for messages that expect an answer, plus a process-wide atomic counter that
 * hands out new ids.
 */
#include "kestro_server_control_executor/control_protocol/request.h"

#include <atomic>

namespace kestro_server_control_protocol {

namespace request {

// Starts at 1, so counter values never equal the 0 that null requests carry.
std::atomic<qint32> g_nextRequestId{1};

} // namespace request

Request::Request(NetworkMessageType type)
    : NetworkMessage(type, true)
    , m_requestId(0)
{
}

Request::Request(NetworkMessageType type, qint32 requestId)
    : NetworkMessage(type, false)
    , m_requestId(requestId)
{
}

qint32 Request::nextRequestId()
{
    // fetch_add returns the old value, so the first call gives 1 and leaves 2. Relaxed order is
    // enough because only the distinct numbers matter.
    return request::g_nextRequestId.fetch_add(1, std::memory_order_relaxed);
}

} // namespace kestro_server_control_protocol
