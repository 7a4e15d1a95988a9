#pragma once

#include "client_server_protocol/core/network_message.h"
#include "tcp_connection/impl/inbound_limits.h"

#include <QtCore/QMutex>

#include <deque>
#include <memory>
#include <optional>

namespace tcp_connection_impl {

// The decoded messages of one connection on their way from its socket worker
// to the main thread, and what tells the worker to stop reading.
//
// A message counts as waiting from push() until the main thread has handled
// it (release()). While the waiting messages reach the bounds of the
// connection's state (tight before login), the worker reads nothing more;
// the release that brings them under the bounds tells the main thread to
// wake the worker, once. The queue also remembers whether the main thread
// has a delivery turn scheduled, so the worker wakes it only when needed.
//
// Shared by the worker (its thread) and the TcpConnection (main thread);
// every member is guarded by one mutex. Messages still queued when the queue
// is closed or destroyed are deleted with it.
class InboundQueue
{
public:
    using MessagePointer = std::unique_ptr<client_server_protocol::NetworkMessage>;

    explicit InboundQueue(const InboundLimits &limits);
    ~InboundQueue();
    InboundQueue(const InboundQueue &) = delete;
    InboundQueue &operator=(const InboundQueue &) = delete;

    // Worker. Appends a message of the given cost (its decoded bytes). False
    // when the queue is closed: the message is deleted. *wakeConsumer tells
    // whether the main thread has no turn scheduled and must be woken. A
    // handshake carries the worker's decision whether its client takes
    // compressed messages, for the connection to hold from that message on.
    bool push(MessagePointer message, qint64 cost, bool *wakeConsumer,
              std::optional<bool> compressionOffered = std::nullopt);
    // Worker, before reading: true when the waiting messages are at the
    // bounds; reading then stops until release() or setLoggedIn() says so.
    bool pauseIfFull();
    // Worker: true when messages are waiting; reading then stops until the
    // main thread has handled all of them (or the connection logged in).
    bool pauseUntilDrained();

    // Main thread. The oldest queued message, null when none is queued; with
    // it the compression decision it carries, if any.
    MessagePointer take(qint64 *cost, std::optional<bool> *compressionOffered = nullptr);
    // Main thread: the cost of the oldest queued message, 0 when none is.
    qint64 nextCost() const;
    // Main thread, after handling a taken message: true when the worker was
    // paused and may read on now (reported once per pause).
    bool release(qint64 cost);
    // Main thread, at the end of a turn: true when messages are still queued
    // (the caller schedules another turn); otherwise the next push wakes it.
    bool keepDeliveryScheduled();

    // Main thread: the connection is bound to a user session, the looser
    // bounds hold from now on. True when a paused worker may read on.
    bool setLoggedIn();
    bool isLoggedIn() const;

    // Main thread: while held, the worker reads nothing more once a message
    // waits, as at the bounds; the client's further bytes wait in the
    // kernel, not decoded here. True when a paused worker may read on.
    bool setReadingHeld(bool held);

    // Main thread: drops the queued messages; later pushes are refused.
    void close();
    bool isClosed() const;

    int waitingCount() const;
    qint64 waitingBytes() const;

private:
    struct Entry
    {
        MessagePointer message;
        qint64 cost;
        std::optional<bool> compressionOffered;
    };

    bool isFullLocked() const;
    // Clears the pause and returns true when a paused worker may read on.
    bool resumeLocked();

    const InboundLimits m_limits;
    mutable QMutex m_mutex;
    std::deque<Entry> m_queued;
    // Queued plus taken and not yet released.
    int m_waitingCount = 0;
    qint64 m_waitingBytes = 0;
    bool m_isPaused = false;
    bool m_resumesWhenDrained = false;
    bool m_isDeliveryScheduled = false;
    bool m_isLoggedIn = false;
    bool m_isReadingHeld = false;
    bool m_isClosed = false;
};

} // namespace tcp_connection_impl
