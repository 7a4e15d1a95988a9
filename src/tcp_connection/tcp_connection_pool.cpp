/*
 * Creates, indexes and removes binary-protocol connections. createConnection files each one under
 * its connection id and wires its signals, and the session index is filled when a connection
 * reports its binding. A disconnect has the connection deleted later; its destructor's
 * isAboutToBeDestroyed signal clears both indices between the pool's own about-to-be-destroyed and
 * destroyed signals.
 */
#include "tcp_connection/tcp_connection_pool.h"

#include "tcp_connection/commit_gate.h"
#include "tcp_connection/tcp_connection.h"

TcpConnectionPool::TcpConnectionPool(QObject *parent)
    : QObject(parent)
{
}

TcpConnectionPool::~TcpConnectionPool()
{
    // Takes a copy of the values first, because each deletion runs
    // onConnectionIsAboutToBeDestroyed, which removes entries from the hash being walked.
    const QList<TcpConnection *> connections = m_connectionsByConnectionId.values();
    qDeleteAll(connections);
}

void TcpConnectionPool::setCommitGate(CommitGate *commitGate)
{
    m_commitGate = commitGate;
}

TcpConnection *TcpConnectionPool::createConnection(QTcpSocket *socket)
{
    auto *connection = new TcpConnection(socket, this);
    // The gate is read only here, so a later setCommitGate reaches only connections created after
    // it.
    connection->setCommitGate(m_commitGate);
    m_connectionsByConnectionId.insert(connection->connectionId(), connection);
    connect(connection, &TcpConnection::networkMessage, this, &TcpConnectionPool::networkMessage);
    connect(connection, &TcpConnection::disconnectedFromHost, connection, &QObject::deleteLater);
    connect(connection, &TcpConnection::userSessionIdSet, this, &TcpConnectionPool::onUserSessionIdSet);
    connect(connection, &TcpConnection::isAboutToBeDestroyed, this,
            &TcpConnectionPool::onConnectionIsAboutToBeDestroyed);
    emit connectionCreated(connection);
    return connection;
}

TcpConnection *TcpConnectionPool::findConnectionByConnectionId(const QByteArray &connectionId) const
{
    return m_connectionsByConnectionId.value(connectionId, nullptr);
}

TcpConnectionList TcpConnectionPool::connectionsByUserSessionId(const QByteArray &userSessionId) const
{
    return TcpConnectionList(m_connectionsByUserSessionId.values(userSessionId));
}

void TcpConnectionPool::onUserSessionIdSet(TcpConnection *signalSender)
{
    // QMultiHash::insert keeps the earlier bindings of the same session id, and the newest comes
    // first.
    m_connectionsByUserSessionId.insert(signalSender->userSessionId(), signalSender);
    emit userSessionIdSet(signalSender);
}

void TcpConnectionPool::onConnectionIsAboutToBeDestroyed(TcpConnection *connection)
{
    // Emitted before the removal, so listeners can still find the connection in the pool.
    emit connectionIsAboutToBeDestroyed(connection);
    m_connectionsByConnectionId.remove(connection->connectionId());
    // A connection that was never bound was never put into the session index.
    if (!connection->userSessionId().isEmpty()) {
        m_connectionsByUserSessionId.remove(connection->userSessionId(), connection);
    }
    emit connectionDestroyed();
}
