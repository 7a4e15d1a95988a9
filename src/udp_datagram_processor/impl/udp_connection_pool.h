#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QMultiHash>
#include <QtCore/QObject>

namespace udp_datagram_processor_impl {

class UdpConnection;

// Owns the UdpConnections, one per user session, indexed by user id,
// user-session id and user-session id hash. UDP thread only.
class UdpConnectionPool : public QObject
{
    Q_OBJECT

public:
    explicit UdpConnectionPool(QObject *parent);
    ~UdpConnectionPool() override;

    // Refuses (critical log, no change) a second connection for one session id.
    void createUdpConnection(qint64 userId, const QByteArray &userSessionId, const QByteArray &userSessionIdHash);
    // Logs at critical level when there is none.
    void deleteUdpConnectionByUserSessionId(const QByteArray &userSessionId);

    UdpConnection *findUdpConnectionByUserSessionId(const QByteArray &userSessionId) const;
    UdpConnection *findUdpConnectionByUserSessionIdHash(const QByteArray &userSessionIdHash) const;
    QList<UdpConnection *> udpConnectionsByUserId(qint64 userId) const;
    int udpConnectionCount() const { return int(m_byUserSessionId.size()); }

private:
    QMultiHash<qint64, UdpConnection *> m_byUserId;
    QHash<QByteArray, UdpConnection *> m_byUserSessionId;
    QHash<QByteArray, UdpConnection *> m_byUserSessionIdHash;
};

} // namespace udp_datagram_processor_impl
