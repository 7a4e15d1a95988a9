/*
 * The main thread's push() and the worker's takeAll() move messages across under one mutex, and
 * their estimates move from the queued counts into the unsent ones until the worker's reports
 * replace them with measured figures. Every change of the counts ends in settleLocked(), which
 * hands the budget only the difference in share and moves the hold mark. Resynchronisation runs in
 * a fixed order: shedEvents() on the main thread, reportShed() from the worker, then endResync()
 * once the socket has the notice. Between the first two, the worker's other reports are ignored.
 */
#include "tcp_connection/impl/outbound_queue.h"

#include "client_server_protocol/core/network_message_type.h"
#include "tcp_connection/impl/outbound_budget.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace tcp_connection_impl {

OutboundQueue::OutboundQueue(const OutboundLimits &limits, OutboundBudget *budget) : m_limits(limits), m_budget(budget)
{
}

OutboundQueue::~OutboundQueue()
{
    // Gives back whatever this queue still adds to the shared budget, so a connection that goes
    // with bytes outstanding leaves the total as if it had never counted.
    if (m_budget) {
        m_budget->add(-m_budgetShare);
    }
}

bool OutboundQueue::isDroppable(const client_server_protocol::NetworkMessage &message)
{
    using client_server_protocol::NetworkMessageType;
    // Answers and requests are never droppable, whatever their type; of the rest, only the two
    // types below are kept through a resync.
    if (message.isResponse() || message.isRequest()) {
        return false;
    }
    const NetworkMessageType::Value type = message.type().value();
    return type != NetworkMessageType::ServerErrorEvent && type != NetworkMessageType::DataSyncRequiredEvent;
}

OutboundQueue::PushResult OutboundQueue::push(SharedOutgoingMessage message)
{
    std::vector<SharedOutgoingMessage> dropped;
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (m_isClosed) {
        return PushResult::Closed;
    }
    const bool isEvent = isDroppable(message->networkMessage());
    // While resynchronising, an event is left out before it is measured, so it adds nothing to any
    // count.
    if (isEvent && m_isResyncing) {
        return PushResult::Dropped;
    }
    const qint64 estimate = estimateLocked(*message);
    const qint64 share = message->shareOf(estimate);
    // The limit adds the waiting shares and the pinned part of the worker's bytes, not
    // byteCount(). For example, a message estimated at 4 MiB and going to four recipients adds 1
    // MiB here.
    if (m_queuedShare + m_unsentPinned + share > m_limits.maxUnsentBytes) {
        // Over the limit the queue closes itself and drops everything waiting; the zeroed counts
        // reach the budget through settleLocked().
        m_isClosed = true;
        // Freed once the lock is released (declared before it).
        dropped.swap(m_messages);
        m_queuedBytes = 0;
        m_queuedShare = 0;
        m_queuedPayingShare = 0;
        settleLocked();
        return PushResult::OverLimit;
    }
    m_messages.push_back(std::move(message));
    m_queuedBytes += estimate;
    m_queuedShare += share;
    if (isEvent) {
        // Only events count as paying share, because shedding never gives back answers.
        m_queuedPayingShare += share;
    }
    ++m_pushedCount;
    settleLocked();
    // Only the first push after a take asks to wake the worker; later pushes wait for the same
    // take.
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
    // There is no hold below the hold mark once the worker has taken everything pushed before this
    // turn. With turnMark 10, m_takenCount 10 passes, while 9 holds until a take reaches 10.
    if (!m_isAboveHoldMark && m_takenCount >= turnMark) {
        return false;
    }
    // The mark is kept so that a resume also waits for the worker to have taken up to it, not only
    // for the bytes to fall.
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
    m_unsentShare += m_queuedShare;
    // Taken estimates are added to pinned too, so the output limit still sees them until the
    // worker reports.
    m_unsentPinned += m_queuedShare;
    m_queuedShare = 0;
    m_unsentPayingShare += m_queuedPayingShare;
    m_queuedPayingShare = 0;
    // Everything pushed so far now counts as taken, which satisfies any turn mark up to
    // pushedCount().
    m_takenCount = m_pushedCount;
    m_isWakeUpPending = false;
    return taken;
}

bool OutboundQueue::reportFramed(const std::vector<FramedSize> &framedSizes, qint64 unsentBytes, qint64 unsentShare,
                                 qint64 payingShare, qint64 pinned)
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
    setUnsentLocked(unsentBytes, unsentShare, payingShare, pinned);
    settleLocked();
    return takeResumeLocked();
}

bool OutboundQueue::reportUnsent(qint64 unsentBytes, qint64 unsentShare, qint64 payingShare, qint64 pinned)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    setUnsentLocked(unsentBytes, unsentShare, payingShare, pinned);
    settleLocked();
    return takeResumeLocked();
}

void OutboundQueue::setRefusingSince(qint64 msecs)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_refusingSinceMs = msecs;
}

bool OutboundQueue::isBehindLocked() const
{
    // -1 means the socket took everything. If it has refused since 10000 ms, at 13000 ms with
    // behindMs 3000 the client is behind.
    return m_refusingSinceMs >= 0 && clockMs() - m_refusingSinceMs >= m_limits.behindMs;
}

qint64 OutboundQueue::clockMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void OutboundQueue::setUnsentLocked(qint64 unsentBytes, qint64 unsentShare, qint64 payingShare, qint64 pinned)
{
    // Reports made before the worker learns of the shed still include the dropped events, and
    // would undo the zeroing done by shedEvents().
    if (m_isAwaitingShed) {
        return;
    }
    m_unsentBytes = unsentBytes;
    // With the -1 defaults, the share falls back to the raw bytes and pinned falls back to the
    // share, as for a connection that shares nothing.
    m_unsentShare = unsentShare < 0 ? unsentBytes : unsentShare;
    m_unsentPayingShare = payingShare;
    m_unsentPinned = pinned < 0 ? m_unsentShare : pinned;
}

bool OutboundQueue::shedEvents()
{
    std::vector<SharedOutgoingMessage> dropped;
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (m_isClosed || m_isResyncing) {
        return false;
    }
    std::vector<SharedOutgoingMessage> kept;
    qint64 keptBytes = 0;
    qint64 keptShare = 0;
    for (SharedOutgoingMessage &message : m_messages) {
        if (isDroppable(message->networkMessage())) {
            dropped.push_back(std::move(message));
        } else {
            // Kept messages are estimated again from the current frame sizes, so the queued counts
            // become exactly the kept list's estimates.
            const qint64 estimate = estimateLocked(*message);
            keptBytes += estimate;
            keptShare += message->shareOf(estimate);
            kept.push_back(std::move(message));
        }
    }
    m_messages.swap(kept);
    // The turn marks count pushes and takes: the dropped ones count as taken.
    m_takenCount += dropped.size();
    m_queuedBytes = keptBytes;
    m_queuedShare = keptShare;
    // Everything kept is non-droppable, so none of it is paying share.
    m_queuedPayingShare = 0;
    // What the worker keeps is mostly events it drops now; until it tells
    // what is left, its bytes count nothing here, so that a second choice
    // does not pick the next connection for bytes already being given back.
    m_unsentBytes = 0;
    m_unsentShare = 0;
    m_unsentPayingShare = 0;
    m_unsentPinned = 0;
    // From here push() refuses events at once; only the worker's endResync() lifts this.
    m_isResyncing = true;
    m_isAwaitingShed = true;
    settleLocked();
    return true;
}

bool OutboundQueue::reportShed(qint64 unsentBytes, qint64 unsentShare, qint64 payingShare, qint64 pinned)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    // Cleared before the figures are taken, so this report is the first one counted since
    // shedEvents().
    m_isAwaitingShed = false;
    setUnsentLocked(unsentBytes, unsentShare, payingShare, pinned);
    settleLocked();
    return takeResumeLocked();
}

void OutboundQueue::endResync()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_isResyncing = false;
}

bool OutboundQueue::isResyncing() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_isResyncing;
}

OutboundQueue::ShedWeight OutboundQueue::shedWeight() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (m_isClosed) {
        // A closed connection reports zero weight.
        return {};
    }
    // A connection told to resynchronise holds no events, only answers and
    // the notice: reading its answers, however large, is no reason to pay.
    return {m_queuedPayingShare + m_unsentPayingShare, m_isResyncing, isBehindLocked()};
}

void OutboundQueue::close()
{
    std::vector<SharedOutgoingMessage> dropped;
    const std::lock_guard<std::mutex> lock(m_mutex);
    // The worker's unsent counts stay as they were; the worker reports them itself after closing.
    m_isClosed = true;
    dropped.swap(m_messages);
    m_queuedBytes = 0;
    m_queuedShare = 0;
    m_queuedPayingShare = 0;
    settleLocked();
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
    // The raw bytes, not shares: the hold and resume marks are measured on this.
    return m_queuedBytes + m_unsentBytes;
}

qint64 OutboundQueue::peakByteCount() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_peakBytes;
}

qint64 OutboundQueue::estimateLocked(const OutgoingMessage &message) const
{
    // Keyed by type number; a type this connection has never framed counts at
    // kUnmeasuredMessageBytes.
    return m_frameSizes.value(message.networkMessage().type().toInt(), outbound_limits::kUnmeasuredMessageBytes);
}

void OutboundQueue::settleLocked()
{
    const qint64 share = m_queuedShare + m_unsentShare;
    // Only the difference is added. For example, a share going from 5000 to 3000 adds -2000, so
    // the budget always holds this queue's current share.
    if (m_budget && share != m_budgetShare) {
        m_budget->add(share - m_budgetShare);
        m_budgetShare = share;
    }
    const qint64 total = m_queuedBytes + m_unsentBytes;
    m_peakBytes = std::max(m_peakBytes, total);
    // Hysteresis: with a 4 MiB hold mark and a 1 MiB resume mark, a count falling from 5 MiB to 2
    // MiB stays above the mark, and clears only at 1 MiB or less.
    if (total >= m_limits.holdRequestsBytes) {
        m_isAboveHoldMark = true;
    } else if (total <= m_limits.resumeRequestsBytes) {
        m_isAboveHoldMark = false;
    }
}

bool OutboundQueue::takeResumeLocked()
{
    // A resume needs a request for it, an open queue, a count below the hold mark and the worker's
    // takes having reached the held turn's mark. Clearing the request makes it fire only once.
    if (!m_isResumeWanted || m_isClosed || m_isAboveHoldMark || m_takenCount < m_resumeTurnMark) {
        return false;
    }
    m_isResumeWanted = false;
    return true;
}

} // namespace tcp_connection_impl
