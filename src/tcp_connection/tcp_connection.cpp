#include "tcp_connection/tcp_connection.h"

#include "qtaux/qtaux_core/random/random_util.h"
#include "tcp_connection/commit_gate.h"
#include "tcp_connection/impl/inbound_limits.h"
#include "tcp_connection/impl/inbound_queue.h"
#include "tcp_connection/impl/outbound_budget.h"
#include "tcp_connection/impl/outbound_limits.h"
#include "tcp_connection/impl/outbound_queue.h"
#include "tcp_connection/impl/tcp_socket_worker.h"
#include "tcp_connection/impl/tcp_socket_worker_thread.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QTimer>
#include <QtNetwork/QTcpSocket>

#include <unordered_set>
#include <vector>

namespace tcp_connection_registry {

// Every connection alive, for the choice of those that pay. Main thread only.
std::unordered_set<TcpConnection *> &all()
{
    static std::unordered_set<TcpConnection *> connections;
    return connections;
}

// Has the shared budget schedule the choice on the main thread, once.
void installOverBoundHandler()
{
    static const bool installed = [] {
        tcp_connection_impl::OutboundBudget::shared().setOverBoundHandler([] {
            QCoreApplication *application = QCoreApplication::instance();
            if (!application) {
                tcp_connection_impl::OutboundBudget::shared().endShed();
                return;
            }
            QMetaObject::invokeMethod(
                application, [] { TcpConnection::payForOutboundBudget(); }, Qt::QueuedConnection);
        });
        return true;
    }();
    (void)installed;
}

} // namespace tcp_connection_registry

namespace tcp_connection_fan_out {

// The connection whose request the main thread is handling, if any: what
// is sent to many connections meanwhile is that client's fan-out.
QPointer<TcpConnection> &handling()
{
    static QPointer<TcpConnection> connection;
    return connection;
}

} // namespace tcp_connection_fan_out

TcpConnection::TcpConnection(QTcpSocket *socket, QObject *parent)
    : QObject(parent)
    , m_connectionId(RandomUtil::randomBytes(kConnectionIdSize))
    , m_inbound(std::make_shared<tcp_connection_impl::InboundQueue>(tcp_connection_impl::InboundLimits::current()))
    , m_messagesPerTurn(qMax(1, tcp_connection_impl::InboundLimits::current().messagesPerTurn))
    , m_largeRequestBytes(tcp_connection_impl::InboundLimits::current().largeRequestBytes)
    , m_outbound(std::make_shared<tcp_connection_impl::OutboundQueue>(tcp_connection_impl::OutboundLimits::current(),
                                                                      &tcp_connection_impl::OutboundBudget::shared()))
    , m_worker(new tcp_connection_impl::TcpSocketWorker(socket, m_inbound, m_outbound,
                                                        tcp_connection_impl::InboundLimits::current(),
                                                        tcp_connection_impl::OutboundLimits::current()))
    , m_peerAddress(socket->peerAddress())
{
    connect(m_worker, &tcp_connection_impl::TcpSocketWorker::networkMessagesQueued, this,
            &TcpConnection::deliverWaitingMessages, Qt::QueuedConnection);
    connect(m_worker, &tcp_connection_impl::TcpSocketWorker::outboundDrained, this,
            &TcpConnection::deliverWaitingMessages, Qt::QueuedConnection);
    connect(m_worker, &tcp_connection_impl::TcpSocketWorker::disconnectedFromHost, this,
            &TcpConnection::onDisconnectedFromHost, Qt::QueuedConnection);
    tcp_connection_impl::TcpSocketWorkerThread::assignWorker(tcp_connection_impl::TcpSocketWorkerThread::threadPool(),
                                                             m_worker);
    tcp_connection_registry::installOverBoundHandler();
    tcp_connection_registry::all().insert(this);
    qDebug() << "TcpConnection created";
}

TcpConnection::~TcpConnection()
{
    emit isAboutToBeDestroyed(this);
    tcp_connection_registry::all().erase(this);
    m_inbound->close();
    // What was given to the connection still leaves (a logout's answer), before
    // the worker and its socket go.
    if (m_outbound->waitingCount() > 0) {
        wakeWorker();
    }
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
    const bool resume = m_inbound->setLoggedIn();
    tcp_connection_impl::TcpSocketWorker *worker = m_worker;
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
    const auto outgoing = std::make_shared<const tcp_connection_impl::OutgoingMessage>(networkMessage);
    if (!m_commitGate || m_commitGate->isOpen()) {
        deliver(outgoing);
        return;
    }
    m_commitGate->pass(
        this, [this, outgoing] { deliver(outgoing); }, [this] { closeForLostWrites(); });
}

void TcpConnection::sendToEach(const QList<TcpConnection *> &connections,
                               const tcp_connection_impl::SharedOutgoingMessage &outgoing)
{
    // Everything here runs on the main thread and changes no gate, so a
    // gate's state holds for the whole list.
    outgoing->setRecipientCount(int(connections.size()));
    if (TcpConnection *cause = tcp_connection_fan_out::handling(); cause && connections.size() > 1) {
        std::erase_if(cause->m_fanOuts, [](const FanOut &fanOut) { return fanOut.isOut(); });
        cause->m_fanOuts.push_back({outgoing, outgoing->holders(), int(connections.size()) / kFanOutStragglerShare});
        // What the message holds is counted only as the workers frame it:
        // the client's next request waits read, the rest in the kernel,
        // until a turn has looked at the fan-out with that request waiting.
        cause->holdReadingForFanOut(true);
    }
    QList<QPointer<TcpConnection>> held;
    CommitGate *heldGate = nullptr;
    for (TcpConnection *connection : connections) {
        CommitGate *gate = connection->m_commitGate;
        if (!gate || gate->isOpen()) {
            connection->deliver(outgoing);
        } else if (!heldGate || gate == heldGate) {
            heldGate = gate;
            held.append(connection);
        } else {
            gate->pass(
                connection, [connection, outgoing] { connection->deliver(outgoing); },
                [connection] { connection->closeForLostWrites(); });
        }
    }
    if (!heldGate) {
        return;
    }
    // One kept delivery for all of them; each connection that is gone by
    // the commit is skipped.
    heldGate->pass(
        heldGate,
        [held, outgoing] {
            for (const QPointer<TcpConnection> &connection : held) {
                if (connection) {
                    connection->deliver(outgoing);
                }
            }
        },
        [held] {
            for (const QPointer<TcpConnection> &connection : held) {
                if (connection) {
                    connection->closeForLostWrites();
                }
            }
        });
}

namespace tcp_connection_wake_ups {

// Connections whose workers have messages to take, woken together once the
// main thread's current pass is over: what one pass sends to a connection
// (a burst of events) then leaves in one write. Main thread only.
QList<QPointer<TcpConnection>> &pending()
{
    static QList<QPointer<TcpConnection>> connections;
    return connections;
}

} // namespace tcp_connection_wake_ups

void TcpConnection::deliver(const tcp_connection_impl::SharedOutgoingMessage &outgoing)
{
    using PushResult = tcp_connection_impl::OutboundQueue::PushResult;
    switch (m_outbound->push(outgoing)) {
    case PushResult::QueuedWakeWorker:
        break;
    case PushResult::Queued:
    case PushResult::Closed:
    case PushResult::Dropped:
        return;
    case PushResult::OverLimit:
        // The client reads too little of what it is sent, answers or events.
        qCritical() << "Unable to send networkMessage to client because m_outBuffer is full.";
        deleteLater();
        return;
    }
    QCoreApplication *application = QCoreApplication::instance();
    if (!application) {
        wakeWorker();
        return;
    }
    QList<QPointer<TcpConnection>> &pending = tcp_connection_wake_ups::pending();
    pending.append(this);
    if (pending.size() == 1) {
        QMetaObject::invokeMethod(application, [] { wakePendingWorkers(); }, Qt::QueuedConnection);
    }
}

void TcpConnection::wakeWorker()
{
    QMetaObject::invokeMethod(m_worker, &tcp_connection_impl::TcpSocketWorker::writeOutbound, Qt::QueuedConnection);
}

void TcpConnection::wakePendingWorkers()
{
    QList<QPointer<TcpConnection>> connections;
    connections.swap(tcp_connection_wake_ups::pending());
    for (const QPointer<TcpConnection> &connection : connections) {
        // A connection gone meanwhile dropped its queue with it.
        if (connection) {
            connection->wakeWorker();
        }
    }
}

void TcpConnection::closeForLostWrites()
{
    qWarning() << "Closing the connection: its outgoing messages reported lost writes";
    deleteLater();
}

void TcpConnection::payForOutboundBudget()
{
    using tcp_connection_impl::OutboundBudget;
    OutboundBudget &budget = OutboundBudget::shared();
    const std::unordered_set<TcpConnection *> &all = tcp_connection_registry::all();
    std::vector<TcpConnection *> connections(all.begin(), all.end());
    std::vector<OutboundBudget::Candidate> candidates;
    candidates.reserve(connections.size());
    for (size_t i = 0; i < connections.size(); ++i) {
        const tcp_connection_impl::OutboundQueue::ShedWeight weight = connections[i]->m_outbound->shedWeight();
        if (weight.bytes > 0) {
            candidates.push_back({weight.bytes, int(i), weight.isBehind});
        }
    }
    const qint64 total = budget.total();
    const std::vector<OutboundBudget::Candidate> victims = OutboundBudget::chooseVictims(
        candidates, total, budget.target(), tcp_connection_impl::OutboundLimits::current().minPayingBytes,
        budget.lastResortTotal());
    if (!victims.empty()) {
        qWarning() << "All connections hold" << total << "bytes for their clients, over the bound of" << budget.bound()
                   << "bytes:" << victims.size() << "of them that hold the most pay";
    }
    for (const OutboundBudget::Candidate &victim : victims) {
        connections[size_t(victim.index)]->payForOutbound(victim.bytes);
    }
    budget.endShed();
}

void TcpConnection::payForOutbound(qint64 bytes)
{
    // Only a client that has shaken hands is sent events, the notice among them.
    const bool takesNotice = m_clientProtocolVersion >= 0 && m_clientProtocolVersion <= 32767;
    if (m_outbound->isResyncing() || !takesNotice) {
        qWarning() << "Closing a connection whose client has not read the" << bytes
                   << "bytes it holds, nor the notice to synchronise again";
        m_outbound->close();
        deleteLater();
        return;
    }
    if (!m_outbound->shedEvents()) {
        return;
    }
    qWarning() << "Dropping" << bytes << "bytes of events a client has not read; it is told to synchronise again";
    QMetaObject::invokeMethod(m_worker, &tcp_connection_impl::TcpSocketWorker::shedEvents, Qt::QueuedConnection);
}

quint64 TcpConnection::newWalkMark()
{
    static quint64 lastWalkMark = 0;
    return ++lastWalkMark;
}

int TcpConnection::waitingOutboundMessageCount() const
{
    return m_outbound->waitingCount();
}

qint64 TcpConnection::outboundByteCount() const
{
    return m_outbound->byteCount();
}

qint64 TcpConnection::peakOutboundByteCount() const
{
    return m_outbound->peakByteCount();
}

bool TcpConnection::holdsRequestsForOutput() const
{
    return m_outbound->isAboveHoldMark();
}

bool TcpConnection::holdsRequestsForFanOut()
{
    // A large frame is kept until the socket has all of it, a small one is
    // copied at once.
    std::erase_if(m_fanOuts, [](const FanOut &fanOut) { return fanOut.isOut(); });
    const tcp_connection_impl::OutboundBudget &budget = tcp_connection_impl::OutboundBudget::shared();
    // Only while the workers are far behind: a room's events usually leave
    // within the turn that made them. The budget counts one frame of a
    // shared message; the process holds its other copies too while it waits.
    // A large request (a post of megabytes) waits too, whoever sends it: it
    // would add to what the room's readers have not taken yet.
    const qint64 mark = budget.bound() / 2;
    const bool isLarge = m_inbound->nextCost() >= m_largeRequestBytes;
    if ((m_fanOuts.empty() && !isLarge)
        || (budget.total() <= mark && tcp_connection_impl::OutgoingMessage::fanOutBytes() <= mark)) {
        m_fanOutHoldSinceMs = -1;
        return false;
    }
    const qint64 now = tcp_connection_impl::OutboundQueue::clockMs();
    if (m_fanOutHoldSinceMs < 0) {
        m_fanOutHoldSinceMs = now;
    }
    if (now - m_fanOutHoldSinceMs < kMaxFanOutHoldMs) {
        return true;
    }
    m_fanOuts.clear();
    m_fanOutHoldSinceMs = -1;
    return false;
}

namespace tcp_connection_large_requests {

// The round of the main thread's queue in which a large request is handled:
// whether one was, by whom, and the connections whose large requests wait
// for the next round, in the order they came. Main thread only.
struct Round
{
    bool isTaken = false;
    QPointer<TcpConnection> taker;
    QList<QPointer<TcpConnection>> waiting;
};

Round &round()
{
    static Round current;
    return current;
}

} // namespace tcp_connection_large_requests

bool TcpConnection::takeLargeRequestTurn(qint64 cost)
{
    using tcp_connection_large_requests::round;
    QCoreApplication *application = QCoreApplication::instance();
    if (cost < m_largeRequestBytes || !application) {
        return true;
    }
    if (round().isTaken) {
        if (!m_isWaitingForLargeRequestTurn) {
            m_isWaitingForLargeRequestTurn = true;
            round().waiting.append(this);
        }
        return false;
    }
    // The round ends once the main thread has gone through what is queued
    // now: what other clients sent meanwhile comes before the next large
    // request.
    round().isTaken = true;
    round().taker = this;
    QMetaObject::invokeMethod(
        application, [] { endLargeRequestRound(); }, Qt::QueuedConnection);
    return true;
}

void TcpConnection::endLargeRequestRound()
{
    using tcp_connection_large_requests::round;
    QList<QPointer<TcpConnection>> waiting;
    waiting.swap(round().waiting);
    // The connection that had this round waits behind the others.
    if (const qsizetype at = waiting.indexOf(round().taker); at >= 0) {
        waiting.move(at, waiting.size() - 1);
    }
    round().isTaken = false;
    round().taker = nullptr;
    for (const QPointer<TcpConnection> &connection : waiting) {
        if (connection) {
            connection->m_isWaitingForLargeRequestTurn = false;
            QMetaObject::invokeMethod(connection, &TcpConnection::deliverWaitingMessages, Qt::QueuedConnection);
        }
    }
}

void TcpConnection::holdReadingForFanOut(bool held)
{
    if (held == m_isReadingHeldForFanOut) {
        return;
    }
    m_isReadingHeldForFanOut = held;
    if (m_inbound->setReadingHeld(held)) {
        QMetaObject::invokeMethod(m_worker, &tcp_connection_impl::TcpSocketWorker::resumeReading, Qt::QueuedConnection);
    }
}

void TcpConnection::scheduleFanOutRetry()
{
    if (m_isFanOutRetryScheduled) {
        return;
    }
    m_isFanOutRetryScheduled = true;
    QTimer::singleShot(kFanOutPollMs, this, [this] {
        m_isFanOutRetryScheduled = false;
        deliverWaitingMessages();
    });
}

bool TcpConnection::isResynchronising() const
{
    return m_outbound->isResyncing();
}

int TcpConnection::waitingInboundMessageCount() const
{
    return m_inbound->waitingCount();
}

void TcpConnection::deliverWaitingMessages()
{
    // Handling a message may delete this connection; the queue outlives it.
    const std::shared_ptr<tcp_connection_impl::InboundQueue> inbound = m_inbound;
    const std::shared_ptr<tcp_connection_impl::OutboundQueue> outbound = m_outbound;
    const QPointer<TcpConnection> alive(this);
    bool held = false;
    for (int i = 0; i < m_messagesPerTurn; ++i) {
        // Answers the client has not taken yet hold its further requests;
        // the worker wakes this turn again once they have drained. The
        // queue's delivery stays marked as scheduled meanwhile.
        if (outbound->holdsRequests(m_outboundTurnMark)) {
            held = true;
            break;
        }
        // The client's last requests sent a room's events that the workers
        // have not all taken: it waits for them, not the room's readers.
        // Reading stops at once, before the client's next post comes.
        // Reading goes on once a waiting request finds the hold over.
        const bool isHeldForFanOut = holdsRequestsForFanOut();
        if (isHeldForFanOut || inbound->waitingCount() > 0) {
            holdReadingForFanOut(isHeldForFanOut);
        }
        if (isHeldForFanOut && inbound->waitingCount() > 0) {
            held = true;
            scheduleFanOutRetry();
            break;
        }
        // Another large request had this round: the connection's turn comes
        // again once the round is over.
        if (!takeLargeRequestTurn(inbound->nextCost())) {
            held = true;
            break;
        }
        qint64 cost = 0;
        std::optional<bool> compressionOffered;
        const tcp_connection_impl::InboundQueue::MessagePointer message = inbound->take(&cost, &compressionOffered);
        if (!message) {
            break;
        }
        if (compressionOffered) {
            m_isCompressionOffered = *compressionOffered;
        }
        QPointer<TcpConnection> &handling = tcp_connection_fan_out::handling();
        const QPointer<TcpConnection> outer = handling;
        handling = this;
        emit networkMessage(*message, this);
        handling = outer;
        const bool resume = inbound->release(cost);
        if (!alive) {
            return;
        }
        if (resume) {
            QMetaObject::invokeMethod(m_worker, &tcp_connection_impl::TcpSocketWorker::resumeReading,
                                      Qt::QueuedConnection);
        }
    }
    m_outboundTurnMark = outbound->pushedCount();
    if (!held && inbound->keepDeliveryScheduled()) {
        QMetaObject::invokeMethod(this, &TcpConnection::deliverWaitingMessages, Qt::QueuedConnection);
    }
}

void TcpConnection::onDisconnectedFromHost()
{
    emit disconnectedFromHost(this);
}
