/*
 * Limits concurrent TLS handshakes, both per source and in total, and queues the rest. enter
 * admits at once when both caps allow and nobody from that source is waiting. Otherwise the ticket
 * joins its source's queue and the source may join a round-robin line of turns. leave frees a
 * place, then admitWaiting walks the turns, admitting one ticket per turn and notifying its
 * waiter. withdraw removes a ticket that is still waiting. Everything runs under one mutex, and a
 * source entry is erased once it has no handshakes, no waiters and no turn.
 */
#include "qtaux/qtaux_network/impl/tls_handshake_admission.h"

#include <QtCore/QMutexLocker>
#include <QtNetwork/QHostAddress>

namespace qtaux_network_impl {

// A cap of 0 or below becomes 1, so at least one handshake can always proceed.
TlsHandshakeAdmission::TlsHandshakeAdmission(int maxPerSource, int maxTotal)
    : m_maxPerSource(qMax(1, maxPerSource))
    , m_maxTotal(qMax(1, maxTotal))
{
}

QByteArray TlsHandshakeAdmission::sourceOf(const QHostAddress &peer)
{
    bool isIpv4 = false;
    const quint32 ipv4 = peer.toIPv4Address(&isIpv4);
    if (isIpv4) {
        const char bytes[4] = {char(ipv4 >> 24), char(ipv4 >> 16), char(ipv4 >> 8), char(ipv4)};
        return QByteArray(bytes, 4);
    }
    if (peer.protocol() != QAbstractSocket::IPv6Protocol)
        return QByteArray();
    const Q_IPV6ADDR ipv6 = peer.toIPv6Address();
    return QByteArray(reinterpret_cast<const char *>(ipv6.c), 8);
}

bool TlsHandshakeAdmission::enter(const QByteArray &source, quint64 ticket, Waiter *waiter)
{
    const QMutexLocker locker(&m_mutex);
    // operator[] creates the source entry on first sight.
    Source &entry = m_sources[source];
    // Checking the source's queue keeps a newcomer from overtaking tickets of the same source that
    // are already waiting.
    if (entry.waiting.empty() && entry.handshakes < m_maxPerSource && m_handshakes < m_maxTotal) {
        ++entry.handshakes;
        ++m_handshakes;
        return true;
    }
    entry.waiting.push_back(Ticket{ticket, waiter});
    // The ticket maps to its place in the queue, so withdraw can erase it without a search.
    m_tickets.emplace(ticket, std::prev(entry.waiting.end()));
    ++m_waiting;
    // A source already at its own cap gets no turn now; leave gives it one when one of its
    // handshakes ends.
    if (entry.handshakes < m_maxPerSource)
        giveTurn(source, entry);
    return false;
}

void TlsHandshakeAdmission::leave(const QByteArray &source)
{
    const QMutexLocker locker(&m_mutex);
    const auto found = m_sources.find(source);
    // An unknown source or a zero count is ignored, so an extra leave cannot push the counters
    // below zero.
    if (found == m_sources.end() || found->second.handshakes == 0)
        return;
    --found->second.handshakes;
    --m_handshakes;
    if (!found->second.waiting.empty())
        giveTurn(found->first, found->second);
    forgetIfIdle(found);
    // The freed total place may go to another source's turn, not only to this one.
    admitWaiting();
}

bool TlsHandshakeAdmission::withdraw(const QByteArray &source, quint64 ticket)
{
    const QMutexLocker locker(&m_mutex);
    const auto ticketFound = m_tickets.find(ticket);
    const auto sourceFound = m_sources.find(source);
    // An admitted ticket was already erased from m_tickets, so false tells the caller it holds a
    // place and must leave.
    if (ticketFound == m_tickets.end() || sourceFound == m_sources.end())
        return false;
    sourceFound->second.waiting.erase(ticketFound->second);
    m_tickets.erase(ticketFound);
    --m_waiting;
    forgetIfIdle(sourceFound);
    return true;
}

void TlsHandshakeAdmission::close()
{
    const QMutexLocker locker(&m_mutex);
    // Closing only stops the admitted calls. Counts still move, so admitted tickets still need
    // leave.
    m_closed = true;
}

int TlsHandshakeAdmission::handshakes() const
{
    const QMutexLocker locker(&m_mutex);
    return m_handshakes;
}

int TlsHandshakeAdmission::waiting() const
{
    const QMutexLocker locker(&m_mutex);
    return m_waiting;
}

void TlsHandshakeAdmission::giveTurn(const QByteArray &key, Source &source)
{
    // The flag keeps a source in m_turns at most once.
    if (source.hasTurn)
        return;
    source.hasTurn = true;
    m_turns.push_back(key);
}

void TlsHandshakeAdmission::admitWaiting()
{
    while (m_handshakes < m_maxTotal && !m_turns.empty()) {
        const auto found = m_sources.find(m_turns.front());
        m_turns.pop_front();
        if (found == m_sources.end())
            continue;
        Source &source = found->second;
        source.hasTurn = false;
        if (!source.waiting.empty() && source.handshakes < m_maxPerSource) {
            const Ticket next = source.waiting.front();
            source.waiting.pop_front();
            m_tickets.erase(next.ticket);
            --m_waiting;
            ++source.handshakes;
            ++m_handshakes;
            // The waiter is called while the mutex is held.
            if (!m_closed)
                next.waiter->admitted(next.ticket);
            // One place per turn: the source goes to the back of the line.
            if (!source.waiting.empty() && source.handshakes < m_maxPerSource)
                giveTurn(found->first, source);
        }
        forgetIfIdle(found);
    }
}

void TlsHandshakeAdmission::forgetIfIdle(Sources::iterator source)
{
    // Erasing idle sources keeps the map from growing with every peer ever seen.
    if (source->second.handshakes == 0 && source->second.waiting.empty() && !source->second.hasTurn)
        m_sources.erase(source);
}

} // namespace qtaux_network_impl
