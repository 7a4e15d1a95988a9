#pragma once

#include "client_server_protocol/core/network_message.h"
#include "tcp_connection/impl/outgoing_message.h"

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtNetwork/QHostAddress>

#include <memory>
#include <vector>

class CommitGate;
class QTcpSocket;

namespace tcp_connection_impl {
class InboundQueue;
class OutboundQueue;
class TcpSocketWorker;
}

// The main-thread face of one binary-protocol client connection. The socket
// lives in a tcp_connection_impl::TcpSocketWorker on a worker thread; this
// object relays the messages it decodes, queues messages to it, and carries a
// random 16-byte connection id, the client's protocol version (-1 before its
// handshake) and the user session the connection is bound to (at most once).
//
// The decoded messages wait in a bounded queue shared with the worker; the
// main thread takes a few of them per turn (inbound_limits.h), of all
// connections one large request per round of its queue, and then lets the
// other connections' turns go first, so a busy client cannot hold up the
// others. Once a connection is bound to a user session its worker uses the
// looser bounds. A closed connection's waiting messages are dropped.
//
// Outgoing messages wait in a queue shared with the worker, which takes all
// of them per pass and writes them to the socket at once; the worker is woken
// once per pass, not once per message. What the connection holds for its
// client is bounded (outbound_limits.h): past the output limit the
// connection is closed, and from a lower mark on its further requests are
// left unread until the client has taken enough of its answers; the main
// thread also runs at most one turn of answers ahead of the worker.
//
// What all connections hold together is bounded too (outbound_budget.h):
// when the total passes the bound, the connections behind their clients
// holding the most events pay (the others only past twice the bound). A
// client that has shaken hands has its unsent events dropped and is sent a
// DataSyncRequiredEvent behind its answers; one without a handshake is
// closed. Answers never make a connection pay. Clients that keep up are not
// behind, however much a busy room's events make the server hold for them.
// Instead the client whose request sent a message to many connections is
// slowed while all connections, or the messages sent to many connections
// with every copy of them (OutgoingMessage::fanOutBytes()), hold more than
// half the budget: its further requests wait until every worker has taken
// that message and all but a few (one in kFanOutStragglerShare, those behind
// their clients) have handed it to their sockets (at most a few seconds), so
// that a poster goes as fast as the room's fan-out drains; a large request
// (inbound_limits.h) of any client waits as well. Meanwhile its
// worker reads no further request than the one waiting: the client's next
// posts wait in the kernel, not decoded in the server.
//
// Main thread only; the worker is reached only through queued connections.
class TcpConnection : public QObject
{
    Q_OBJECT

public:
    static constexpr int kConnectionIdSize = 16;
    // How often a client held for its fan-out is looked at again, and the
    // longest it is held for one.
    static constexpr int kFanOutPollMs = 10;
    static constexpr qint64 kMaxFanOutHoldMs = 5000;
    // A message to many connections is out for its sender once no more than
    // one in this many of its recipients' workers keep its frame: a reader
    // far behind does not hold the room's posters, its own limits see to it.
    static constexpr int kFanOutStragglerShare = 8;

    // One immutable message that many connections send: the workers share
    // it, and its bytes are encoded once per form (plain, compressed) for all.
    using SharedNetworkMessage = std::shared_ptr<const client_server_protocol::NetworkMessage>;

    // Takes the socket (it becomes the worker's child) and starts the worker
    // on a worker thread.
    TcpConnection(QTcpSocket *socket, QObject *parent);
    // Emits isAboutToBeDestroyed first, then has the worker deleted on its
    // thread, which closes the socket.
    ~TcpConnection() override;

    const QByteArray &connectionId() const { return m_connectionId; }
    qint32 clientProtocolVersion() const { return m_clientProtocolVersion; }
    void setClientProtocolVersion(qint32 clientProtocolVersion) { m_clientProtocolVersion = clientProtocolVersion; }
    const QByteArray &userSessionId() const { return m_userSessionId; }
    // Binds the connection to a user session once. An empty id, the same id
    // again or a different id after binding is logged at critical level and
    // changes nothing.
    void setUserSessionId(const QByteArray &userSessionId);
    const QHostAddress &peerAddress() const { return m_peerAddress; }
    // Whether the client takes compressed messages, as its latest handshake
    // said: what the worker compresses and what answers cut to one frame are
    // measured in. Set as that handshake is taken from the queue, before it
    // is passed on; false before any.
    bool isCompressionOffered() const { return m_isCompressionOffered; }
    // Outgoing messages pass the gate: they wait for the commit of the writes
    // they may report, and when those writes are lost they are dropped and
    // the connection is closed. Without a gate they go out at once.
    void setCommitGate(CommitGate *commitGate);
    // Decoded messages waiting for the main thread, those being handled included.
    int waitingInboundMessageCount() const;
    // Messages given to the connection that its worker has not taken yet.
    int waitingOutboundMessageCount() const;
    // What the connection holds for its client in bytes (waiting messages at
    // their estimated size), and the most it held.
    qint64 outboundByteCount() const;
    qint64 peakOutboundByteCount() const;
    // True while what the connection holds for its client keeps the client's
    // further requests unread.
    bool holdsRequestsForOutput() const;
    // True while the connection's further requests wait for the workers to
    // hand what its requests sent to many connections to their sockets.
    bool holdsRequestsForFanOut();
    // True from the moment the connection paid for the budget of all
    // connections until its worker handed the socket the notice to
    // synchronise again: events for it are dropped meanwhile.
    bool isResynchronising() const;

    // Makes the connections that hold the most pay until all of them
    // together are back under the budget's target. Main thread; scheduled
    // when the total passes the bound.
    static void payForOutboundBudget();

    // One message to each of the connections, in order, as one copy that
    // their workers share and frame once per form. Connections whose commit
    // gate holds deliveries are passed through it together.
    static void sendToEach(const QList<TcpConnection *> &connections,
                           const tcp_connection_impl::SharedOutgoingMessage &outgoing);

    // Marks for walks that must meet each connection once, without a set:
    // a walk takes a new mark and marks the connections it meets; a
    // connection already carrying the walk's mark was met before. Main
    // thread only; walks must not nest.
    static quint64 newWalkMark();

    // Wakes now the workers of every connection given messages in this pass,
    // instead of at the next turn of the event loop. Called once a commit has
    // released the answers it held: requests that arrived during the COMMIT
    // are queued before that turn, and the answers must not wait for them.
    // Main thread only.
    static void wakePendingWorkers();
    // False when the connection already carries the mark.
    bool markWalked(quint64 walkMark)
    {
        if (m_walkMark == walkMark) {
            return false;
        }
        m_walkMark = walkMark;
        return true;
    }

signals:
    void userSessionIdSet(TcpConnection *signalSender);
    // The message is deleted when the emission returns: keep a clone.
    void networkMessage(const client_server_protocol::NetworkMessage &networkMessage, TcpConnection *signalSender);
    void disconnectedFromHost(TcpConnection *signalSender);
    void isAboutToBeDestroyed(TcpConnection *connection);

public slots:
    // Sends a clone; the caller may change or drop the message at once.
    void sendToClient(const client_server_protocol::NetworkMessage &networkMessage);
    // Takes ownership of the heap message.
    void sendToClientWithDeletion(client_server_protocol::NetworkMessage *networkMessage);
    // Shares the message with the worker; no one may change it any more. All
    // three pass the commit gate, if set.
    void sendSharedToClient(const SharedNetworkMessage &networkMessage);

private slots:
    // One turn: handles a few waiting messages, then, when more wait, queues
    // the next turn behind whatever else is pending.
    void deliverWaitingMessages();
    void onDisconnectedFromHost();

private:
    // Hands the message to the worker, past the gate. The worker is woken
    // after the main thread's current pass, with the others woken then.
    void deliver(const tcp_connection_impl::SharedOutgoingMessage &outgoing);
    void wakeWorker();
    void closeForLostWrites();
    // This connection is one of those that pay; bytes is what it holds.
    void payForOutbound(qint64 bytes);
    // Whether a request of this cost may be handled now: false for a large
    // one while another was handled in this round of the main thread's
    // queue; the connection then waits for the next round.
    bool takeLargeRequestTurn(qint64 cost);
    // The round is over: the connections that wait get a turn, the one that
    // had the round last.
    static void endLargeRequestRound();
    // Has the worker read no further while the requests wait for the
    // fan-out, or read on again.
    void holdReadingForFanOut(bool held);
    // Looks at the held requests again once kFanOutPollMs passed.
    void scheduleFanOutRetry();

    QByteArray m_connectionId;
    qint32 m_clientProtocolVersion = -1;
    bool m_isCompressionOffered = false;
    QByteArray m_userSessionId;
    std::shared_ptr<tcp_connection_impl::InboundQueue> m_inbound;
    int m_messagesPerTurn;
    qint64 m_largeRequestBytes;
    std::shared_ptr<tcp_connection_impl::OutboundQueue> m_outbound;
    // The outbound queue's push count at the end of the last turn.
    quint64 m_outboundTurnMark = 0;
    tcp_connection_impl::TcpSocketWorker *m_worker;
    QHostAddress m_peerAddress;
    QPointer<CommitGate> m_commitGate;
    // A message to many connections that this connection's requests sent.
    struct FanOut
    {
        std::weak_ptr<const tcp_connection_impl::OutgoingMessage> message;
        tcp_connection_impl::OutgoingMessage::Holders holders;
        // How many workers may still keep its frame once it is out.
        int stragglers = 0;

        bool isOut() const { return message.expired() && holders->count() <= stragglers; }
    };
    // Those not out yet, and since when they hold its requests (-1: they
    // do not).
    std::vector<FanOut> m_fanOuts;
    qint64 m_fanOutHoldSinceMs = -1;
    bool m_isFanOutRetryScheduled = false;
    bool m_isReadingHeldForFanOut = false;
    bool m_isWaitingForLargeRequestTurn = false;
    quint64 m_walkMark = 0;
};
