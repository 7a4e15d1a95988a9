#pragma once

#include "client_server_protocol/core/network_message.h"
#include "tcp_connection/impl/outbound_limits.h"
#include "tcp_connection/impl/outgoing_message.h"

#include <QtCore/QHash>

#include <mutex>
#include <vector>

namespace tcp_connection_impl {

class OutboundBudget;

// The messages the main thread has given one connection and its worker has
// not taken yet, and the count of what the connection holds for its client.
// The worker takes all of them at once and writes them in one pass, so a
// burst of events costs the worker one wake-up and the socket one write, not
// one of each per message.
//
// Bytes: a message's size is known only once the worker has framed it (in
// the connection's form, compressed or not), so a waiting message counts at
// an estimate, the size this connection's last frames of its type had (an
// unmeasured figure for a type not framed yet). Once taken and framed, the
// worker reports what it and the socket still keep for the peer, exactly;
// the estimates of the taken messages count until then. The two together
// are held to the limits:
// - a push that would bring them past the output limit is refused and the
//   queue closed: the caller closes the connection. What the connection
//   shares with others counts at its part: a waiting message at its part
//   among its recipients (a busy room's events waiting for the server to
//   write them are not the client's lag), a frame the worker keeps at its
//   part among the workers still keeping it (a client left alone with
//   frames the others have written pays for all of them);
// - from the hold mark on, holdsRequests() tells the main thread to leave
//   the connection's requests unread, until the count is down to the resume
//   mark; a report of the worker then says to go on, once.
// Requests are also held while the worker has not taken the messages queued
// up to the end of the main thread's previous turn for the connection, so
// that the main thread, whatever the estimates, runs at most one turn of
// answers ahead of the worker that measures them.
//
// For the budget of all connections, what the connection holds counts as
// memory: a message shared with other connections (waiting, or a large
// frame) at this connection's part of it, bytes of its own (gathered
// frames, the socket's buffers) in full. Of that, what paying would give
// back (the events not handed to the socket) is counted apart from the
// answers. When all connections together hold more than the shared budget
// allows (outbound_budget.h), the connections behind their clients holding
// the most events pay: shedEvents() drops the waiting events and refuses
// further ones
// until the worker, having dropped the framed events it keeps, has handed
// the socket a DataSyncRequiredEvent (endResync()). Answers are never
// dropped: a client gets every answer it waits for, then the notice, then
// the events that came after it. Every change of byteCount() is added to
// the budget; the queue gives its share back when it goes.
//
// Shared by the TcpConnection (main thread) and its worker; it has its own
// lock.
class OutboundQueue
{
public:
    enum class PushResult {
        Queued,
        // Queued, and nothing was waiting since the worker's last take.
        QueuedWakeWorker,
        // Refused: past the output limit. The queue is closed now.
        OverLimit,
        // Refused: the queue was closed before.
        Closed,
        // An event left out: the client is to resynchronise and has not
        // been handed the notice yet.
        Dropped,
    };

    // What the connection could give back to the budget.
    struct ShedWeight
    {
        // Its events not handed to the socket; never its answers.
        qint64 bytes = 0;
        bool isResyncing = false;
        // Its client is behind (outbound_limits.h).
        bool isBehind = false;
    };

    struct FramedSize
    {
        qint16 type = 0;
        qint64 bytes = 0;
    };

    // Changes of byteCount() go to the budget, when given.
    explicit OutboundQueue(const OutboundLimits &limits = OutboundLimits(), OutboundBudget *budget = nullptr);
    ~OutboundQueue();

    // What a client may lose and recover by synchronising again: anything
    // but answers, ServerErrorEvents (they answer too) and the notice itself.
    static bool isDroppable(const client_server_protocol::NetworkMessage &message);

    // Main thread. Appends the message at its estimated size.
    PushResult push(SharedOutgoingMessage message);
    // Main thread, before handling one more request of the connection: true
    // when it must wait; the worker then reports when it may go on. The
    // mark is pushedCount() at the end of the previous turn.
    bool holdsRequests(quint64 turnMark);
    // True from the hold mark down to the resume mark.
    bool isAboveHoldMark() const;
    // Messages pushed so far, for the turn mark.
    quint64 pushedCount() const;

    // Worker. Everything waiting, in the order of push(); a later push wakes
    // the worker again. Their estimates count until reportFramed().
    std::vector<SharedOutgoingMessage> takeAll();
    // Worker, after writing what it took: the sizes the messages framed to
    // (learned for later estimates) and the bytes now kept for the peer, of
    // them those of events not handed to the socket yet. True when held
    // requests may go on now; the caller tells the main thread. Between
    // shedEvents() and reportShed() the worker's counts are stale and left
    // out.
    // unsentShare is the same for the budget (-1: all of unsentBytes),
    // payingShare what of it paying would give back (its events), pinned
    // what the output limit counts of it: shared frames at this
    // connection's part among those still holding them (-1: unsentShare).
    bool reportFramed(const std::vector<FramedSize> &framedSizes, qint64 unsentBytes, qint64 unsentShare = -1,
                      qint64 payingShare = 0, qint64 pinned = -1);
    // Worker, when the socket passed bytes on: the same, without a take.
    bool reportUnsent(qint64 unsentBytes, qint64 unsentShare = -1, qint64 payingShare = 0, qint64 pinned = -1);
    // Worker: since when (clockMs()) its socket keeps refusing bytes, never
    // having taken all it was given; -1 once it took all.
    void setRefusingSince(qint64 msecs);
    // A monotonic clock in milliseconds, the same for all threads.
    static qint64 clockMs();

    // Main thread, for a connection that pays for the budget: drops the
    // waiting events and refuses further ones; what the worker keeps counts
    // nothing until its reportShed(). False, doing nothing, when closed or
    // already resynchronising.
    bool shedEvents();
    // Worker, once it dropped its framed events and queued the notice.
    bool reportShed(qint64 unsentBytes, qint64 unsentShare, qint64 payingShare, qint64 pinned = -1);
    // Worker, once the socket has the notice: events are taken again.
    void endResync();
    bool isResyncing() const;
    ShedWeight shedWeight() const;

    // Drops what waits and refuses what comes.
    void close();
    bool isClosed() const;

    int waitingCount() const;
    // Waiting messages at their estimates, plus what the worker keeps.
    qint64 byteCount() const;
    // The largest byteCount() seen.
    qint64 peakByteCount() const;

private:
    qint64 estimateLocked(const OutgoingMessage &message) const;
    // Whether the client is behind: its socket refused bytes for the limits'
    // behindMs and more.
    bool isBehindLocked() const;
    // Takes the worker's figures, unless they are stale.
    void setUnsentLocked(qint64 unsentBytes, qint64 unsentShare, qint64 payingShare, qint64 pinned);
    // The budget's share and the hold mark's state after a change of the
    // count.
    void settleLocked();
    // Worker reports only: whether a hold that was asked for may end now,
    // once. Only the worker's report reaches the main thread, so a change
    // made there (a push between the worker's take and its report) must not
    // take the resume, or the held requests would never be read again.
    bool takeResumeLocked();

    const OutboundLimits m_limits;
    OutboundBudget *const m_budget;
    // What this queue added to the budget: m_queuedShare + m_unsentShare.
    qint64 m_budgetShare = 0;
    mutable std::mutex m_mutex;
    std::vector<SharedOutgoingMessage> m_messages;
    // The estimates of m_messages.
    qint64 m_queuedBytes = 0;
    // Taken messages' estimates until the worker reports, then its report.
    qint64 m_unsentBytes = 0;
    // Both as the budget counts them, and of that what paying gives back.
    qint64 m_queuedShare = 0;
    qint64 m_queuedPayingShare = 0;
    qint64 m_unsentShare = 0;
    qint64 m_unsentPayingShare = 0;
    // What the output limit counts of the worker's bytes.
    qint64 m_unsentPinned = 0;
    qint64 m_peakBytes = 0;
    bool m_isResyncing = false;
    qint64 m_refusingSinceMs = -1;
    // From shedEvents() until the worker's reportShed().
    bool m_isAwaitingShed = false;
    // Per message type: the size this connection's recent frames of it had.
    QHash<qint16, qint64> m_frameSizes;
    quint64 m_pushedCount = 0;
    quint64 m_takenCount = 0;
    bool m_isAboveHoldMark = false;
    bool m_isResumeWanted = false;
    quint64 m_resumeTurnMark = 0;
    bool m_isWakeUpPending = false;
    bool m_isClosed = false;
};

} // namespace tcp_connection_impl
