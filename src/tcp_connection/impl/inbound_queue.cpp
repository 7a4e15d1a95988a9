/*
 * Implements the mutex-guarded hand-off between a connection's worker and the main thread. A
 * message's cost enters m_waitingCount and m_waitingBytes at push() and leaves only at release()
 * or close(), so a taken message still counts until it is handled. The worker pauses through
 * pauseIfFull() or pauseUntilDrained(). release(), setLoggedIn() and setReadingHeld() each try
 * resumeLocked(), which clears the pause and returns true once per pause.
 */
#include "tcp_connection/impl/inbound_queue.h"

#include <QtCore/QMutexLocker>

namespace tcp_connection_impl {

InboundQueue::InboundQueue(const InboundLimits &limits)
    : m_limits(limits)
{
}

InboundQueue::~InboundQueue() = default;

bool InboundQueue::push(MessagePointer message, qint64 cost, bool *wakeConsumer,
                        std::optional<bool> compressionOffered)
{
    *wakeConsumer = false;
    QMutexLocker locker(&m_mutex);
    if (m_isClosed) {
        // The message is freed after unlocking, so its destructor never runs under the mutex.
        locker.unlock();
        message.reset();
        return false;
    }
    m_queued.push_back(Entry{std::move(message), cost, compressionOffered});
    ++m_waitingCount;
    m_waitingBytes += cost;
    // Example: with three pushes before the main thread runs, only the first sets wakeConsumer;
    // keepDeliveryScheduled() clears the flag once the queue is empty.
    if (!m_isDeliveryScheduled) {
        m_isDeliveryScheduled = true;
        *wakeConsumer = true;
    }
    return true;
}

bool InboundQueue::pauseIfFull()
{
    const QMutexLocker locker(&m_mutex);
    if (!isFullLocked()) {
        return false;
    }
    m_isPaused = true;
    // A full pause ends as soon as the bounds allow, without waiting for the queue to drain.
    m_resumesWhenDrained = false;
    return true;
}

bool InboundQueue::pauseUntilDrained()
{
    const QMutexLocker locker(&m_mutex);
    if (m_waitingCount == 0) {
        return false;
    }
    m_isPaused = true;
    m_resumesWhenDrained = true;
    return true;
}

InboundQueue::MessagePointer InboundQueue::take(qint64 *cost, std::optional<bool> *compressionOffered)
{
    const QMutexLocker locker(&m_mutex);
    if (m_queued.empty()) {
        return nullptr;
    }
    Entry entry = std::move(m_queued.front());
    m_queued.pop_front();
    *cost = entry.cost;
    if (compressionOffered) {
        *compressionOffered = entry.compressionOffered;
    }
    return std::move(entry.message);
}

qint64 InboundQueue::nextCost() const
{
    const QMutexLocker locker(&m_mutex);
    return m_queued.empty() ? 0 : m_queued.front().cost;
}

bool InboundQueue::release(qint64 cost)
{
    const QMutexLocker locker(&m_mutex);
    // Example: before login with the default bound of 4 messages and small costs, the fourth push
    // lets pauseIfFull() pause; the first release brings waiting to 3 and returns true.
    --m_waitingCount;
    m_waitingBytes -= cost;
    return resumeLocked();
}

bool InboundQueue::keepDeliveryScheduled()
{
    const QMutexLocker locker(&m_mutex);
    // A closed queue reports false, so no further turns get scheduled for it.
    m_isDeliveryScheduled = !m_queued.empty() && !m_isClosed;
    return m_isDeliveryScheduled;
}

bool InboundQueue::setLoggedIn()
{
    const QMutexLocker locker(&m_mutex);
    m_isLoggedIn = true;
    return resumeLocked();
}

bool InboundQueue::setReadingHeld(bool held)
{
    const QMutexLocker locker(&m_mutex);
    m_isReadingHeld = held;
    return resumeLocked();
}

bool InboundQueue::isLoggedIn() const
{
    const QMutexLocker locker(&m_mutex);
    return m_isLoggedIn;
}

void InboundQueue::close()
{
    std::deque<Entry> dropped;
    {
        const QMutexLocker locker(&m_mutex);
        m_isClosed = true;
        dropped.swap(m_queued);
        // Only queued entries are subtracted here; taken ones are still released by the main
        // thread.
        for (const Entry &entry : dropped) {
            --m_waitingCount;
            m_waitingBytes -= entry.cost;
        }
    }
    // The messages go outside the lock.
}

bool InboundQueue::isClosed() const
{
    const QMutexLocker locker(&m_mutex);
    return m_isClosed;
}

int InboundQueue::waitingCount() const
{
    const QMutexLocker locker(&m_mutex);
    return m_waitingCount;
}

qint64 InboundQueue::waitingBytes() const
{
    const QMutexLocker locker(&m_mutex);
    return m_waitingBytes;
}

bool InboundQueue::isFullLocked() const
{
    const int maxCount = m_isLoggedIn ? m_limits.maxQueuedMessages : m_limits.preLoginMaxQueuedMessages;
    const qint64 maxBytes = m_isLoggedIn ? m_limits.maxQueuedBytes : m_limits.preLoginMaxQueuedBytes;
    // While reading is held, a single waiting message counts as full, so the worker stops until
    // the main thread has released everything.
    return m_waitingCount >= maxCount || m_waitingBytes >= maxBytes || (m_isReadingHeld && m_waitingCount > 0);
}

bool InboundQueue::resumeLocked()
{
    if (!m_isPaused || m_isClosed || isFullLocked()) {
        return false;
    }
    // Before login a drained pause waits for waitingCount 0 even under the bounds; after login the
    // bounds alone decide.
    if (m_resumesWhenDrained && !m_isLoggedIn && m_waitingCount > 0) {
        return false;
    }
    m_isPaused = false;
    m_resumesWhenDrained = false;
    return true;
}

} // namespace tcp_connection_impl
