#pragma once

#include "client_server_protocol/core/network_message.h"
#include "tcp_connection/tcp_connection_list.h"

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QMultiHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>

class CommitGate;
class QTcpSocket;
class TcpConnection;

// Owns every binary-protocol connection (as QObject children), indexes them
// by connection id and by user-session id (newest binding first), and
// re-announces their life events. Main thread only.
class TcpConnectionPool : public QObject
{
    Q_OBJECT

public:
    explicit TcpConnectionPool(QObject *parent);
    // Deletes the connections while the indices still stand, so that
    // listeners see each one leave.
    ~TcpConnectionPool() override;

    // The gate given to every connection created from now on (none by default).
    void setCommitGate(CommitGate *commitGate);
    // Wraps a socket that speaks the binary protocol; takes the socket.
    TcpConnection *createConnection(QTcpSocket *socket);
    // Null when there is none.
    TcpConnection *findConnectionByConnectionId(const QByteArray &connectionId) const;
    // Newest binding first; empty when there is none.
    TcpConnectionList connectionsByUserSessionId(const QByteArray &userSessionId) const;
    // The connection bound to the session most recently, null when there is
    // none: the first of connectionsByUserSessionId, without building the list.
    TcpConnection *firstConnectionByUserSessionId(const QByteArray &userSessionId) const
    {
        return m_connectionsByUserSessionId.value(userSessionId, nullptr);
    }
    int connectionCount() const { return int(m_connectionsByConnectionId.size()); }

signals:
    void connectionCreated(TcpConnection *connection);
    void userSessionIdSet(TcpConnection *connection);
    // The connection can still be found in the pool.
    void connectionIsAboutToBeDestroyed(TcpConnection *connection);
    // The connection is gone from the pool (connectionCount counts without it).
    void connectionDestroyed();
    void networkMessage(const client_server_protocol::NetworkMessage &networkMessage, TcpConnection *signalSender);

private slots:
    void onUserSessionIdSet(TcpConnection *signalSender);
    void onConnectionIsAboutToBeDestroyed(TcpConnection *connection);

private:
    QHash<QByteArray, TcpConnection *> m_connectionsByConnectionId;
    // Values of one key in insertion order reversed (QMultiHash yields the
    // most recently inserted first).
    QMultiHash<QByteArray, TcpConnection *> m_connectionsByUserSessionId;
    QPointer<CommitGate> m_commitGate;
};
