#include "tcp_connection/impl/outbound_queue.h"

#include <utility>

namespace tcp_connection_impl {

bool OutboundQueue::push(SharedOutgoingMessage message)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (m_isClosed) {
        return false;
    }
    m_messages.push_back(std::move(message));
    if (m_isWakeUpPending) {
        return false;
    }
    m_isWakeUpPending = true;
    return true;
}

std::vector<SharedOutgoingMessage> OutboundQueue::takeAll()
{
    std::vector<SharedOutgoingMessage> taken;
    const std::lock_guard<std::mutex> lock(m_mutex);
    taken.swap(m_messages);
    m_isWakeUpPending = false;
    return taken;
}

void OutboundQueue::close()
{
    std::vector<SharedOutgoingMessage> dropped;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_isClosed = true;
        dropped.swap(m_messages);
    }
}

int OutboundQueue::waitingCount() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return int(m_messages.size());
}

} // namespace tcp_connection_impl
