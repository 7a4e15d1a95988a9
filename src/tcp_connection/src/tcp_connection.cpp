/*
 * Main-thread side of one client connection. The constructor builds a worker that shares an
 * InboundQueue with it, then hands the worker to a pool thread. Decoded messages wait in that
 * queue; deliverWaitingMessages emits up to m_messagesPerTurn of them per event-loop pass.
 * Outgoing messages pass an optional CommitGate, then cross to the worker through a queued signal.
 */
#include "tcp_connection/src/tcp_connection.h"

#include "qtaux/qtaux_core/src/prime/random_util.h"
#include "tcp_connection/src/commit_gate.h"
#include "tcp_connection/src/impl/inbound_limits.h"
#include "tcp_connection/src/impl/inbound_queue.h"
#include "tcp_connection/src/impl/tcp_socket_worker.h"
#include "tcp_connection/src/impl/tcp_socket_worker_thread.h"

#include <QtCore/QDebug>
#include <QtNetwork/QTcpSocket>

TcpConnection::TcpConnection(QTcpSocket *socket, QObject *parent)
    : QObject(parent)
    , m_connectionId(RandomUtil::randomBytes(kConnectionIdSize))
    , m_inbound(std::make_shared<tcp_connection_impl::InboundQueue>(tcp_connection_impl::InboundLimits::current()))
    , m_messagesPerTurn(qMax(1, tcp_connection_impl::InboundLimits::current().messagesPerTurn))
    , m_worker(new tcp_connection_impl::TcpSocketWorker(socket, m_inbound, tcp_connection_impl::InboundLimits::current()))
    , m_peerAddress(socket->peerAddress())
{
    // These connections are queued because the worker lives on another thread. They are made
    // before the move, so nothing emitted after init() is missed.
    connect(this, &TcpConnection::sendToClientRequested, m_worker, &tcp_connection_impl::TcpSocketWorker::sendToClient,
            Qt::QueuedConnection);
    connect(m_worker, &tcp_connection_impl::TcpSocketWorker::networkMessagesQueued, this,
            &TcpConnection::deliverWaitingMessages, Qt::QueuedConnection);
    connect(m_worker, &tcp_connection_impl::TcpSocketWorker::disconnectedFromHost, this,
            &TcpConnection::onDisconnectedFromHost, Qt::QueuedConnection);
    tcp_connection_impl::TcpSocketWorkerThread::assignWorker(tcp_connection_impl::TcpSocketWorkerThread::threadPool(),
                                                             m_worker);
    qDebug() << "TcpConnection created";
}

TcpConnection::~TcpConnection()
{
    // Emitted first, while the connection and its queue are still whole.
    emit isAboutToBeDestroyed(this);
    m_inbound->close();
    // The worker lives on another thread, so it is deleted in that thread's event loop.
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
    // A session id can be set only once. Setting the same value twice gets its own message.
    if (!m_userSessionId.isEmpty()) {
        qCritical() << "Attempt to change an already set m_userSessionId.";
        return;
    }
    m_userSessionId = userSessionId;
    const bool resume = m_inbound->setLoggedIn();
    tcp_connection_impl::TcpSocketWorker *worker = m_worker;
    // The lambda captures the worker, not this, and runs on the worker's thread.
    QMetaObject::invokeMethod(
        m_worker, [worker, resume] { worker->onLoggedIn(resume); }, Qt::QueuedConnection);
    emit userSessionIdSet(this);
}

void TcpConnection::setCommitGate(CommitGate *commitGate)
{
    m_commitGate = commitGate;
}

void TcpConnection::sendToClient(const client_server_protocol::NetworkMessage &networkMessage)
{
    // A clone lets the caller keep or change its own message.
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
    // With no gate, or an open one, the message goes out now. Otherwise it waits for the gate, and
    // a lost write closes the connection.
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

int TcpConnection::waitingInboundMessageCount() const
{
    return m_inbound->waitingCount();
}

void TcpConnection::deliverWaitingMessages()
{
    // Handling a message may delete this connection; the queue outlives it.
    const std::shared_ptr<tcp_connection_impl::InboundQueue> inbound = m_inbound;
    const QPointer<TcpConnection> alive(this);
    for (int i = 0; i < m_messagesPerTurn; ++i) {
        qint64 cost = 0;
        const tcp_connection_impl::InboundQueue::MessagePointer message = inbound->take(&cost);
        if (!message) {
            break;
        }
        emit networkMessage(*message, this);
        // release() returns whether the worker, which stopped reading, should read again.
        const bool resume = inbound->release(cost);
        if (!alive) {
            return;
        }
        if (resume) {
            QMetaObject::invokeMethod(m_worker, &tcp_connection_impl::TcpSocketWorker::resumeReading,
                                      Qt::QueuedConnection);
        }
    }
    // Take messagesPerTurn = 3 with 5 waiting: three are handled now and the other two in a later
    // queued turn, so other events run in between.
    if (inbound->keepDeliveryScheduled()) {
        QMetaObject::invokeMethod(this, &TcpConnection::deliverWaitingMessages, Qt::QueuedConnection);
    }
}

void TcpConnection::onDisconnectedFromHost()
{
    emit disconnectedFromHost(this);
}
