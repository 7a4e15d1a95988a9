#pragma once

#include <QtCore/QtGlobal>

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

namespace tcp_connection_impl {

// What all binary-protocol connections together hold for their clients: the
// sum of every OutboundQueue's byteCount(), against one bound for the
// process. Each connection is also held to its own limit, but many clients
// that read slowly (phones on bad networks in one busy room, or one person's
// many accounts) can each stay under it and still hold gigabytes together.
//
// The queues add their changes as they happen, on any thread. When the
// total passes the bound, the over-bound handler is called once (on the
// thread of that change); it schedules the choice of the connections that
// pay on the main thread, which ends with endShed(). No further handler call
// comes until then, nor until the total has grown by another eighth of the
// bound or fallen below the bound and passed it again: one choice per
// crossing, not one per write.
class OutboundBudget
{
public:
    struct Candidate
    {
        // What the connection could give back: the events it holds. Its
        // answers are never dropped, and never make it pay.
        qint64 bytes = 0;
        int index = 0;
        // Whether its client is behind (outbound_limits.h): the events wait
        // for the client, not for the server to write them.
        bool isBehind = true;
    };

    explicit OutboundBudget(qint64 bound);

    // The one budget of every connection the process makes.
    static OutboundBudget &shared();

    // Any thread.
    void setBound(qint64 bound);
    qint64 bound() const { return m_bound.load(std::memory_order_relaxed); }
    // What a choice of connections aims to bring the total down to.
    qint64 target() const { return bound() / 4 * 3; }
    qint64 total() const { return m_total.load(std::memory_order_relaxed); }
    // Any thread; called by a queue under its own lock.
    void add(qint64 delta);

    // Called when the total passes the bound; it must only schedule the
    // choice (it runs under a queue's lock). Without one the crossing is
    // ignored.
    void setOverBoundHandler(std::function<void()> handler);
    // After the choice: the next one comes once the total has grown by an
    // eighth of the bound from here, or crossed the bound again.
    void endShed();

    // The connections that pay, largest first, until the total less what
    // they give back is at most the target; none that holds less than
    // minBytes (a client that keeps up holds about one socket write). Those
    // behind their clients pay first; the others only while the total is
    // still above lastResortTotal: what waits for them waits for the server,
    // and their clients would lose events they are about to read.
    static std::vector<Candidate> chooseVictims(std::vector<Candidate> candidates, qint64 total, qint64 target,
                                                qint64 minBytes, qint64 lastResortTotal = 0);
    // Past this the connections that keep up pay too.
    qint64 lastResortTotal() const { return bound() * 2; }

private:
    std::atomic<qint64> m_total{0};
    std::atomic<qint64> m_bound;
    // The total past which the handler is called.
    std::atomic<qint64> m_triggerAt;
    std::atomic<bool> m_isShedPending{false};
    std::mutex m_handlerMutex;
    std::function<void()> m_onOverBound;
};

} // namespace tcp_connection_impl
