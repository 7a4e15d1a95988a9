#include "tcp_connection/src/tcp_connection.h"

#include "qtaux/qtaux_core/src/prime/random_util.h"
#include "tcp_connection/src/commit_gate.h"
#include "tcp_connection/src/impl/tcp_socket_worker.h"
#include "tcp_connection/src/impl/tcp_socket_worker_thread.h"

#include <QtCore/QDebug>
#include <QtNetwork/QTcpSocket>

TcpConnection::TcpConnection(QTcpSocket *socket, QObject *parent)
    : QObject(parent)
    , m_connectionId(RandomUtil::randomBytes(kConnectionIdSize))
    , m_worker(new tcp_connection_impl::TcpSocketWorker(socket))
    , m_peerAddress(socket->peerAddress())
{
    connect(this, &TcpConnection::sendToClientRequested, m_worker, &tcp_connection_impl::TcpSocketWorker::sendToClient,
            Qt::QueuedConnection);
    connect(m_worker, &tcp_connection_impl::TcpSocketWorker::networkMessageCreated, this,
            &TcpConnection::onNetworkMessageCreated, Qt::QueuedConnection);
    connect(m_worker, &tcp_connection_impl::TcpSocketWorker::disconnectedFromHost, this,
            &TcpConnection::onDisconnectedFromHost, Qt::QueuedConnection);
    tcp_connection_impl::TcpSocketWorkerThread::assignWorker(tcp_connection_impl::TcpSocketWorkerThread::threadPool(),
                                                             m_worker);
    qDebug() << "TcpConnection created";
}

TcpConnection::~TcpConnection()
{
    emit isAboutToBeDestroyed(this);
    m_worker->deleteLater();
    qDebug() << "TcpConnection destroyed";
}

void TcpConnection::setUserSessionId(const QByteArray &userSessionId)
{
    if (userSessionId.isEmpty()) {
        qCritical() << "The userSessionId is empty.";
        return;
    }
    if (userSessionId == m_userSessionId) {
        qCritical() << "The userSessionId is already set to this value.";
        return;
    }
    if (!m_userSessionId.isEmpty()) {
        qCritical() << "Attempt to change an already set m_userSessionId.";
        return;
    }
    m_userSessionId = userSessionId;
    emit userSessionIdSet(this);
}

void TcpConnection::setCommitGate(CommitGate *commitGate)
{
    m_commitGate = commitGate;
}

void TcpConnection::sendToClient(const client_server_protocol::NetworkMessage &networkMessage)
{
    sendToClientWithDeletion(networkMessage.clone());
}

void TcpConnection::sendToClientWithDeletion(client_server_protocol::NetworkMessage *networkMessage)
{
    if (networkMessage) {
        sendSharedToClient(SharedNetworkMessage(networkMessage));
    }
}

void TcpConnection::sendSharedToClient(const SharedNetworkMessage &networkMessage)
{
    if (!networkMessage) {
        return;
    }
    if (!m_commitGate || m_commitGate->isOpen()) {
        emit sendToClientRequested(networkMessage);
        return;
    }
    m_commitGate->pass(
        this, [this, networkMessage] { emit sendToClientRequested(networkMessage); },
        [this] {
            qWarning() << "Closing the connection: its outgoing messages reported lost writes";
            deleteLater();
        });
}

void TcpConnection::onNetworkMessageCreated(client_server_protocol::NetworkMessage *networkMessage)
{
    const std::unique_ptr<client_server_protocol::NetworkMessage> owned(networkMessage);
    emit this->networkMessage(*owned, this);
}

void TcpConnection::onDisconnectedFromHost()
{
    emit disconnectedFromHost(this);
}
