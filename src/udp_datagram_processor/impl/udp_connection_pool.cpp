/*
 * Keeps one UdpConnection per user session in three indices. The session-id index owns and counts
 * them, the hash index finds them by session id hash, and the user-id multi-index holds all of a
 * user's sessions. Creation adds to all three; deletion takes the connection out of each before
 * freeing it.
 */
#include "udp_datagram_processor/impl/udp_connection_pool.h"

#include "udp_datagram_processor/impl/udp_connection.h"

#include <QtCore/QDebug>

namespace udp_datagram_processor_impl {

UdpConnectionPool::UdpConnectionPool(QObject *parent)
    : QObject(parent)
{
}

UdpConnectionPool::~UdpConnectionPool()
{
    // Only the session-id index is walked, so each connection is deleted once, though it appears
    // in all three.
    qDeleteAll(m_byUserSessionId);
}

void UdpConnectionPool::createUdpConnection(qint64 userId, const QByteArray &userSessionId,
                                            const QByteArray &userSessionIdHash)
{
    // A duplicate session id is refused before any index changes.
    if (m_byUserSessionId.contains(userSessionId)) {
        qCritical() << "This UdpConnectionPool contains UdpConnection with given userSessionId";
        return;
    }
    auto *connection = new UdpConnection(userId, userSessionId, userSessionIdHash);
    m_byUserId.insert(userId, connection);
    m_byUserSessionId.insert(userSessionId, connection);
    // QHash::insert replaces an entry that already has this hash, so the newest connection owns
    // the hash.
    m_byUserSessionIdHash.insert(userSessionIdHash, connection);
}

void UdpConnectionPool::deleteUdpConnectionByUserSessionId(const QByteArray &userSessionId)
{
    UdpConnection *connection = m_byUserSessionId.take(userSessionId);
    if (!connection) {
        qCritical() << "UdpConnection not found by userSessionId";
        return;
    }
    // The hash entry is removed only while it still points at this connection, since a later
    // session with the same hash may have replaced it.
    const auto hashIt = m_byUserSessionIdHash.constFind(connection->userSessionIdHash());
    if (hashIt != m_byUserSessionIdHash.cend() && hashIt.value() == connection) {
        m_byUserSessionIdHash.erase(hashIt);
    }
    // remove(key, value) drops only this session's entry and keeps the user's other sessions.
    m_byUserId.remove(connection->userId(), connection);
    delete connection;
}

UdpConnection *UdpConnectionPool::findUdpConnectionByUserSessionId(const QByteArray &userSessionId) const
{
    return m_byUserSessionId.value(userSessionId, nullptr);
}

UdpConnection *UdpConnectionPool::findUdpConnectionByUserSessionIdHash(const QByteArray &userSessionIdHash) const
{
    return m_byUserSessionIdHash.value(userSessionIdHash, nullptr);
}

QList<UdpConnection *> UdpConnectionPool::udpConnectionsByUserId(qint64 userId) const
{
    // Empty when the user has no session.
    return m_byUserId.values(userId);
}

} // namespace udp_datagram_processor_impl
