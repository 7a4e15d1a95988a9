#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QHashFunctions>
#include <QtCore/QMutex>

#include <deque>
#include <list>
#include <unordered_map>

class QHostAddress;

namespace qtaux_network_impl {

// Which TLS sockets of a listener may run their handshake now, over all its
// handshake threads: at most maxPerSource unfinished handshakes per source and
// maxTotal in all (TlsHandshakeLimits). A socket that may not start yet waits
// under a ticket. When a handshake ends, its place goes to the oldest waiting
// ticket of its own source; when the total was the bound, the sources waiting
// for it take the freed places in turn, so a host with thousands of sockets
// gets no more turns than one with a single socket.
//
// Usage, on the thread of a socket whose first bytes arrived:
//     if (admission.enter(source, ticket, this)) startHandshake(); // else: waits for admitted(ticket)
//     ... admission.leave(source); // once its handshake is over, either way
//
// Any thread. Waiters are told with the lock held, so admitted() must only
// post work (to the waiter's own thread) and never call back.
class TlsHandshakeAdmission
{
public:
    class Waiter
    {
    public:
        // The ticket holds a place now: its socket starts its handshake, or,
        // when it is gone, leaves at once.
        virtual void admitted(quint64 ticket) = 0;

    protected:
        ~Waiter() = default;
    };

    TlsHandshakeAdmission(int maxPerSource, int maxTotal);

    // What a peer counts for: its IPv4 address (an IPv4-mapped IPv6 address
    // too), or the first 64 bits of its IPv6 address. Empty for a null one.
    static QByteArray sourceOf(const QHostAddress &peer);

    // True when the ticket takes a place now; false when it waits, until
    // waiter->admitted(ticket). Tickets are unique over the listener.
    bool enter(const QByteArray &source, quint64 ticket, Waiter *waiter);
    // Gives back the place of a handshake of the source (one entered or
    // admitted) and hands it on.
    void leave(const QByteArray &source);
    // Takes a waiting ticket away. False when it does not wait (any more):
    // then its admission is on its way, it holds a place, and the caller
    // leaves at once.
    bool withdraw(const QByteArray &source, quint64 ticket);
    // Tells no waiter any more: their threads are about to end.
    void close();

    int handshakes() const;
    int waiting() const;

private:
    struct Ticket
    {
        quint64 ticket;
        Waiter *waiter;
    };
    struct Source
    {
        int handshakes = 0;
        std::list<Ticket> waiting;
        // Listed in m_turns.
        bool hasTurn = false;
    };
    struct SourceHash
    {
        size_t operator()(const QByteArray &key) const noexcept { return qHash(key); }
    };
    using Sources = std::unordered_map<QByteArray, Source, SourceHash>;

    // With the lock held: gives free places to waiting tickets.
    void admitWaiting();
    void giveTurn(const QByteArray &key, Source &source);
    void forgetIfIdle(Sources::iterator source);

    mutable QMutex m_mutex;
    const int m_maxPerSource;
    const int m_maxTotal;
    int m_handshakes = 0;
    int m_waiting = 0;
    bool m_closed = false;
    // Only sources with a handshake, a waiting ticket or a turn.
    Sources m_sources;
    std::unordered_map<quint64, std::list<Ticket>::iterator> m_tickets;
    // Sources with waiting tickets below their own bound, in the order they
    // get the next free place.
    std::deque<QByteArray> m_turns;
};

} // namespace qtaux_network_impl
