#include "tcp_connection/impl/outbound_queue.h"

#include <algorithm>
#include <utility>

namespace tcp_connection_impl {

OutboundQueue::OutboundQueue(const OutboundLimits &limits)
    : m_limits(limits)
{
}

OutboundQueue::PushResult OutboundQueue::push(SharedOutgoingMessage message)
{
    std::vector<SharedOutgoingMessage> dropped;
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (m_isClosed) {
        return PushResult::Closed;
    }
    const qint64 estimate = estimateLocked(*message);
    if (m_queuedBytes + m_unsentBytes + estimate > m_limits.maxUnsentBytes) {
        m_isClosed = true;
        // Freed once the lock is released (declared before it).
        dropped.swap(m_messages);
        m_queuedBytes = 0;
        return PushResult::OverLimit;
    }
    m_messages.push_back(std::move(message));
    m_queuedBytes += estimate;
    ++m_pushedCount;
    settleLocked();
    if (m_isWakeUpPending) {
        return PushResult::Queued;
    }
    m_isWakeUpPending = true;
    return PushResult::QueuedWakeWorker;
}

bool OutboundQueue::holdsRequests(quint64 turnMark)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (m_isClosed) {
        return false;
    }
    if (!m_isAboveHoldMark && m_takenCount >= turnMark) {
        return false;
    }
    m_isResumeWanted = true;
    m_resumeTurnMark = turnMark;
    return true;
}

bool OutboundQueue::isAboveHoldMark() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_isAboveHoldMark;
}

quint64 OutboundQueue::pushedCount() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_pushedCount;
}

std::vector<SharedOutgoingMessage> OutboundQueue::takeAll()
{
    std::vector<SharedOutgoingMessage> taken;
    const std::lock_guard<std::mutex> lock(m_mutex);
    taken.swap(m_messages);
    m_unsentBytes += m_queuedBytes;
    m_queuedBytes = 0;
    m_takenCount = m_pushedCount;
    m_isWakeUpPending = false;
    return taken;
}

bool OutboundQueue::reportFramed(const std::vector<FramedSize> &framedSizes, qint64 unsentBytes)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    for (const FramedSize &framed : framedSizes) {
        const auto known = m_frameSizes.find(framed.type);
        if (known == m_frameSizes.end()) {
            m_frameSizes.insert(framed.type, framed.bytes);
        } else {
            // Recent frames weigh most; one odd size is half forgotten by the next.
            *known = (*known + framed.bytes) / 2;
        }
    }
    m_unsentBytes = unsentBytes;
    return settleLocked();
}

bool OutboundQueue::reportUnsent(qint64 unsentBytes)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_unsentBytes = unsentBytes;
    return settleLocked();
}

void OutboundQueue::close()
{
    std::vector<SharedOutgoingMessage> dropped;
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_isClosed = true;
    dropped.swap(m_messages);
    m_queuedBytes = 0;
}

bool OutboundQueue::isClosed() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_isClosed;
}

int OutboundQueue::waitingCount() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return int(m_messages.size());
}

qint64 OutboundQueue::byteCount() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_queuedBytes + m_unsentBytes;
}

qint64 OutboundQueue::peakByteCount() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_peakBytes;
}

qint64 OutboundQueue::estimateLocked(const OutgoingMessage &message) const
{
    return m_frameSizes.value(message.networkMessage().type().toInt(), outbound_limits::kUnmeasuredMessageBytes);
}

bool OutboundQueue::settleLocked()
{
    const qint64 total = m_queuedBytes + m_unsentBytes;
    m_peakBytes = std::max(m_peakBytes, total);
    if (total >= m_limits.holdRequestsBytes) {
        m_isAboveHoldMark = true;
    } else if (total <= m_limits.resumeRequestsBytes) {
        m_isAboveHoldMark = false;
    }
    if (!m_isResumeWanted || m_isClosed || m_isAboveHoldMark || m_takenCount < m_resumeTurnMark) {
        return false;
    }
    m_isResumeWanted = false;
    return true;
}

} // namespace tcp_connection_impl
