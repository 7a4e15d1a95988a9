#include "transport_test_support.h"

#include "client_server_protocol/core/server_error_event.h"
#include "client_server_protocol/session/logout_request.h"
#include "client_server_protocol/session/ping_request.h"
#include "client_server_protocol/session/ping_response.h"
#include "client_server_protocol/synchronisation/data_sync_required_event.h"
#include "client_server_protocol/text_message/text_message_deleted_event.h"
#include "log_capture.h"
#include "qtaux/qtaux_core/serialization/arg_list.h"
#include "tcp_connection/impl/inbound_limits.h"
#include "tcp_connection/impl/inbound_queue.h"
#include "tcp_connection/impl/outbound_budget.h"
#include "tcp_connection/impl/outbound_limits.h"
#include "tcp_connection/impl/outbound_queue.h"
#include "tcp_connection/impl/tcp_socket_worker.h"
#include "tcp_connection/impl/tcp_socket_worker_thread.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>
#include <QtCore/QPointer>
#include <QtCore/QScopeGuard>
#include <QtCore/QSemaphore>
#include <QtCore/QSet>
#include <QtCore/QTimer>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <QtCore/QElapsedTimer>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

#include <sys/socket.h>

namespace outbound_bounds_test {

using client_server_protocol::LogoutRequest;
using client_server_protocol::NetworkMessageType;
using client_server_protocol::PingRequest;
using client_server_protocol::PingResponse;
using client_server_protocol::ServerErrorEvent;
using client_server_protocol::TextMessageDeletedEvent;
using tcp_connection_impl::InboundLimits;
using tcp_connection_impl::OutboundBudget;
using tcp_connection_impl::OutboundLimits;
using tcp_connection_impl::OutboundQueue;
using tcp_connection_impl::OutgoingMessage;
using tcp_connection_impl::SharedOutgoingMessage;

SharedOutgoingMessage outgoing()
{
    return std::make_shared<const OutgoingMessage>(std::make_shared<const LogoutRequest>(1));
}

std::vector<OutboundQueue::FramedSize> framed(int count, qint64 bytes)
{
    return std::vector<OutboundQueue::FramedSize>(
        size_t(count), OutboundQueue::FramedSize{NetworkMessageType(NetworkMessageType::LogoutRequest).toInt(), bytes});
}

// The queue's own rules: estimates until the worker measures, a hold from
// the hold mark down to the resume mark reported once, a hold while the
// previous turn's messages are not taken, and a push past the limit that
// closes the queue.
TEST(OutboundQueueTest, CountsHoldsAndTheLimit)
{
    OutboundLimits limits;
    limits.maxUnsentBytes = 100000;
    limits.holdRequestsBytes = 40000;
    limits.resumeRequestsBytes = 10000;
    OutboundQueue queue(limits);
    const qint64 unmeasured = tcp_connection_impl::outbound_limits::kUnmeasuredMessageBytes;

    EXPECT_EQ(queue.push(outgoing()), OutboundQueue::PushResult::QueuedWakeWorker);
    EXPECT_EQ(queue.push(outgoing()), OutboundQueue::PushResult::Queued);
    EXPECT_EQ(queue.byteCount(), 2 * unmeasured);
    EXPECT_FALSE(queue.holdsRequests(0));
    // The worker has not taken the previous turn's two messages yet.
    EXPECT_TRUE(queue.holdsRequests(queue.pushedCount()));
    ASSERT_EQ(queue.takeAll().size(), 2u);
    EXPECT_EQ(queue.byteCount(), 2 * unmeasured); // estimates count until measured
    EXPECT_TRUE(queue.reportFramed(framed(2, 5000), 10000));
    EXPECT_EQ(queue.byteCount(), 10000);

    // Now a message of this type counts at its measured size.
    for (int i = 0; i < 7; ++i) {
        ASSERT_NE(queue.push(outgoing()), OutboundQueue::PushResult::OverLimit);
    }
    EXPECT_EQ(queue.byteCount(), 45000);
    EXPECT_TRUE(queue.holdsRequests(queue.pushedCount()));
    ASSERT_EQ(queue.takeAll().size(), 7u);
    EXPECT_FALSE(queue.reportFramed(framed(7, 5000), 45000));
    EXPECT_FALSE(queue.reportUnsent(20000)); // below the hold mark, above the resume mark
    EXPECT_TRUE(queue.holdsRequests(queue.pushedCount()));
    EXPECT_TRUE(queue.reportUnsent(10000));
    EXPECT_FALSE(queue.reportUnsent(0)); // once per hold
    EXPECT_FALSE(queue.holdsRequests(queue.pushedCount()));

    // 20 messages of 5000 bytes reach the limit exactly; one more passes it.
    for (int i = 0; i < 20; ++i) {
        ASSERT_NE(queue.push(outgoing()), OutboundQueue::PushResult::OverLimit) << i;
    }
    EXPECT_EQ(queue.push(outgoing()), OutboundQueue::PushResult::OverLimit);
    EXPECT_TRUE(queue.isClosed());
    EXPECT_EQ(queue.waitingCount(), 0);
    EXPECT_EQ(queue.push(outgoing()), OutboundQueue::PushResult::Closed);
    EXPECT_FALSE(queue.holdsRequests(queue.pushedCount()));
    EXPECT_EQ(queue.peakByteCount(), limits.maxUnsentBytes);
}

// A hold asked while the worker had not taken the previous turn ends with
// the worker's report, whatever the main thread pushes between the worker's
// take and that report (a room's events, say): only the report reaches the
// main thread, and a resume taken by the push would leave the connection's
// requests unread for good.
TEST(OutboundQueueTest, APushBetweenTakeAndReportLeavesTheResumeToTheReport)
{
    OutboundQueue queue;
    ASSERT_NE(queue.push(outgoing()), OutboundQueue::PushResult::OverLimit);
    EXPECT_TRUE(queue.holdsRequests(queue.pushedCount()));
    ASSERT_EQ(queue.takeAll().size(), 1u);
    ASSERT_NE(queue.push(outgoing()), OutboundQueue::PushResult::OverLimit);
    EXPECT_TRUE(queue.reportFramed(framed(1, 100), 100));
    EXPECT_FALSE(queue.holdsRequests(queue.pushedCount() - 1));

    // The same for a shed, which the main thread starts and the worker ends.
    ASSERT_NE(queue.push(outgoing()), OutboundQueue::PushResult::OverLimit);
    EXPECT_TRUE(queue.holdsRequests(queue.pushedCount()));
    ASSERT_EQ(queue.takeAll().size(), 2u);
    EXPECT_TRUE(queue.shedEvents());
    EXPECT_TRUE(queue.reportShed(0, 0, 0));
}

// The count of frames the client received within the time-out, up to count.
// Unlike QTest::qWaitFor the loop does not sleep between events: every
// hold and resume of the server's turns costs a few of them.
int readFramesWithoutSleeping(QTcpSocket *client, int count, int timeoutMs)
{
    int frames = 0;
    QByteArray buffer;
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        buffer.append(client->readAll());
        for (DataFrame frame = DataFrame::readFrom(&buffer); !frame.isNull(); frame = DataFrame::readFrom(&buffer)) {
            ++frames;
        }
        if (frames >= count) {
            loop.quit();
        }
    });
    check.start(0);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return frames;
}

// A text of about 32 KiB on the wire.
ServerErrorEvent bigAnswer()
{
    return ServerErrorEvent(QString(32 * 1024, QLatin1Char('b')));
}

struct ReceivedStream;

class OutboundBoundsTest : public transport_test::PoolFixture
{
protected:
    void SetUp() override
    {
        m_savedLimits = OutboundLimits::current();
        m_limits.maxUnsentBytes = 4 * 1024 * 1024;
        m_limits.holdRequestsBytes = 512 * 1024;
        m_limits.resumeRequestsBytes = 128 * 1024;
        // The clients here that do not read are behind soon.
        m_limits.behindMs = 200;
        OutboundLimits::setCurrent(m_limits);
        m_answerFrameBytes = frameOf(bigAnswer()).size();
        PoolFixture::SetUp();
    }

    void TearDown() override
    {
        PoolFixture::TearDown();
        OutboundLimits::setCurrent(m_savedLimits);
    }

    // A client that never reads: the server can hand the system only what
    // fits the client's small receive window.
    std::pair<QTcpSocket *, TcpConnection *> connectNonReader()
    {
        QTcpSocket *client = connectClient();
        client->setReadBufferSize(1);
        const int small = 16 * 1024;
        ::setsockopt(int(client->socketDescriptor()), SOL_SOCKET, SO_RCVBUF, &small, sizeof(small));
        return {client, newestConnection()};
    }

    TcpConnection *newestConnection()
    {
        TcpConnection *found = nullptr;
        for (TcpConnection *candidate : m_pool->findChildren<TcpConnection *>()) {
            if (!m_known.contains(candidate)) {
                found = candidate;
            }
        }
        forgetWhenDestroyed(found);
        return found;
    }

    // The fixture's limits with a budget of all connections shared by
    // connections that may each hold maxUnsentBytes and wait with their
    // requests from holdRequestsBytes; any of them past 128 KiB may pay.
    OutboundLimits sharedLimits(qint64 maxUnsentBytes, qint64 holdRequestsBytes, qint64 maxTotalUnsentBytes) const
    {
        OutboundLimits limits = m_limits;
        limits.maxUnsentBytes = maxUnsentBytes;
        limits.holdRequestsBytes = holdRequestsBytes;
        limits.resumeRequestsBytes = 1024 * 1024;
        limits.maxTotalUnsentBytes = maxTotalUnsentBytes;
        limits.minPayingBytes = 128 * 1024;
        return limits;
    }

    // Clients that read all they are given, each into its own of received;
    // their connections, handshaken, are appended to connections.
    void connectReaders(std::vector<ReceivedStream> *received, QList<TcpConnection *> *connections);

    OutboundLimits m_savedLimits;
    OutboundLimits m_limits;
    qint64 m_answerFrameBytes = 0;
    // Known until destroyed: a later connection may be made at the same address.
    void forgetWhenDestroyed(TcpConnection *connection)
    {
        if (!connection) {
            return;
        }
        m_known.insert(connection);
        QObject::connect(connection, &QObject::destroyed, [this, connection] { m_known.remove(connection); });
    }

    QSet<TcpConnection *> m_known;
};

// A client that pipelines requests with big answers and reads none of them
// gets its further requests left unread once its unsent answers pass the
// hold mark: what its connection holds stays near that mark, far below the
// limit, and the connection stays open. Another client is answered
// meanwhile. Once the client reads, the held requests are handled and every
// answer arrives.
TEST_F(OutboundBoundsTest, RequestsOfAClientThatDoesNotReadAreHeldUntilItReads)
{
    constexpr int kRequests = 400;
    auto [hog, hogConnection] = connectNonReader();
    QTcpSocket *other = connectClient();
    TcpConnection *otherConnection = newestConnection();
    ASSERT_NE(hogConnection, nullptr);
    ASSERT_NE(otherConnection, nullptr);
    hogConnection->setUserSessionId("hog");

    int handled = 0;
    QObject::connect(m_pool.get(), &TcpConnectionPool::networkMessage,
                     [&](const client_server_protocol::NetworkMessage &message, TcpConnection *from) {
                         if (message.type() != NetworkMessageType::PingRequest) {
                             return;
                         }
                         if (from == hogConnection) {
                             ++handled;
                             from->sendToClientWithDeletion(new ServerErrorEvent(bigAnswer()));
                         } else {
                             from->sendToClient(ServerErrorEvent(QStringLiteral("pong")));
                         }
                     });
    hog->write(pingFrames(1, kRequests));

    // Held: answers at the hold mark, requests waiting.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return hogConnection->holdsRequestsForOutput() && hogConnection->waitingInboundMessageCount() > 0;
        },
        30000))
        << handled << " handled, " << hogConnection->outboundByteCount() << " bytes";
    const int handledWhenHeld = handled;
    EXPECT_LT(handledWhenHeld, kRequests);

    // The other client is served while the hog stays held.
    other->write(frameOf(PingRequest(1, 0, 0)));
    ASSERT_EQ(readFrames(other, 1).size(), 1);
    EXPECT_EQ(handled, handledWhenHeld);
    EXPECT_EQ(hog->state(), QAbstractSocket::ConnectedState);
    // At most one turn of answers beyond the hold mark.
    EXPECT_LE(hogConnection->peakOutboundByteCount(),
              m_limits.holdRequestsBytes + InboundLimits().messagesPerTurn * m_answerFrameBytes);

    // Reading lets the held requests go on.
    hog->setReadBufferSize(0);
    const int wide = 4 * 1024 * 1024;
    ::setsockopt(int(hog->socketDescriptor()), SOL_SOCKET, SO_RCVBUF, &wide, sizeof(wide));
    const int answers = readFramesWithoutSleeping(hog, kRequests, 60000);
    EXPECT_EQ(answers, kRequests);
    EXPECT_EQ(handled, kRequests);
    EXPECT_LE(hogConnection->peakOutboundByteCount(),
              m_limits.holdRequestsBytes + InboundLimits().messagesPerTurn * m_answerFrameBytes);
}

// Events the server sends on its own are not held back by anything the
// client does: a client that reads none of them is closed once they pass
// the limit, whether they come in one burst (measured by the worker) or one
// by one (refused where they are queued). The counter never passes the limit.
TEST_F(OutboundBoundsTest, EventsPastTheLimitCloseTheConnection)
{
    const struct
    {
        const char *name;
        bool oneByOne;
    } cases[] = {{"one burst", false}, {"one by one", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        auto [client, connection] = connectNonReader();
        ASSERT_NE(connection, nullptr);
        const QPointer<TcpConnection> alive(connection);
        // Enough to fill the system's buffers and the limit several times.
        const int events = int(8 * m_limits.maxUnsentBytes / m_answerFrameBytes);
        qint64 peak = 0;
        int sent = 0;
        for (; sent < events && alive; ++sent) {
            connection->sendToClient(bigAnswer());
            if (c.oneByOne) {
                // A refused event closes the connection at the next turn.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                ASSERT_TRUE(
                    QTest::qWaitFor([&] { return !alive || connection->waitingOutboundMessageCount() == 0; }, 30000));
                if (alive) {
                    peak = connection->peakOutboundByteCount();
                }
            }
        }
        if (alive) {
            peak = connection->peakOutboundByteCount();
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, 30000));
        EXPECT_TRUE(log.contains(QtCriticalMsg, "Unable to send networkMessage to client because m_outBuffer is full."));
        EXPECT_LE(peak, m_limits.maxUnsentBytes);
        if (c.oneByOne) {
            EXPECT_LT(sent, events);
        }
    }
}

// Counts, whenever the worker frames one of these events, how many others
// it framed before are still alive: their bytes, encoded and framed forms.
struct FramingTracker
{
    std::atomic<int> framedAlive{0};
    std::atomic<int> mostFramedAliveAtFraming{0};
    std::atomic<int> framed{0};
};

class TrackedEvent : public ServerErrorEvent
{
public:
    TrackedEvent(const QString &text, FramingTracker *tracker) : ServerErrorEvent(text), m_tracker(tracker) { }
    ~TrackedEvent() override
    {
        if (m_isFramed) {
            --m_tracker->framedAlive;
        }
    }

    ArgList toArgs() const override
    {
        const int alive = m_tracker->framedAlive;
        int most = m_tracker->mostFramedAliveAtFraming;
        while (alive > most && !m_tracker->mostFramedAliveAtFraming.compare_exchange_weak(most, alive)) { }
        if (!m_isFramed.exchange(true)) {
            ++m_tracker->framedAlive;
            ++m_tracker->framed;
        }
        return ServerErrorEvent::toArgs();
    }

private:
    FramingTracker *m_tracker;
    mutable std::atomic<bool> m_isFramed{false};
};

// Large answers that one pass of the worker writes are let go one by one as
// the socket takes their frames, so a pass holds one answer's copies at a
// time, not all of them; small frames still share a write, and every frame
// arrives whole and in order, large ones between small ones included.
TEST_F(OutboundBoundsTest, APassLetsEachLargeAnswerGoOnceItsFrameIsWritten)
{
    QTcpSocket *client = connectClient();
    TcpConnection *connection = newestConnection();
    ASSERT_NE(connection, nullptr);
    FramingTracker tracker;
    // Large: above the size a frame is written on its own at.
    const qsizetype large = 4 * tcp_connection_impl::TcpSocketWorker::kOwnWriteFrameBytes;
    const QList<qsizetype> lengths = {10, large, 20, 30, large + 1, large + 2, large + 3, 40, large + 4, 50};
    QStringList texts;
    for (int i = 0; i < lengths.size(); ++i) {
        texts.append(QString(lengths.at(i), QLatin1Char(char('a' + i))));
    }
    // In one turn of the main thread: the worker takes them in one pass.
    for (const QString &text : texts) {
        connection->sendToClientWithDeletion(new TrackedEvent(text, &tracker));
    }
    const QList<QByteArray> frames = readFrames(client, int(texts.size()), 60000);
    ASSERT_EQ(frames.size(), texts.size());
    for (int i = 0; i < texts.size(); ++i) {
        const std::unique_ptr<client_server_protocol::NetworkMessage> message(
            client_server_protocol::NetworkMessage::createFromByteArray(frames.at(i)));
        ASSERT_NE(message, nullptr) << i;
        ASSERT_EQ(message->type(), NetworkMessageType::ServerErrorEvent) << i;
        EXPECT_EQ(static_cast<const ServerErrorEvent &>(*message).explanation(), texts.at(i)) << i;
    }
    EXPECT_EQ(tracker.framed, int(texts.size()));
    EXPECT_EQ(tracker.mostFramedAliveAtFraming, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tracker.framedAlive == 0; }, 60000));
}

// A worker whose client reads nothing hands the socket one slice at a time:
// what the system does not take waits in the frames, counted, and the
// socket's own buffer holds less than two slices. Once the client reads,
// every frame arrives whole and in order.
TEST(SocketWorkerSliceTest, TheSocketHoldsOneSliceWhileTheRestWaitsInTheFrames)
{
    using tcp_connection_impl::InboundQueue;
    using tcp_connection_impl::TcpSocketWorker;
    constexpr int kFrames = 64;
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    QTcpSocket client;
    client.setReadBufferSize(1);
    client.connectToHost(QHostAddress::LocalHost, server.serverPort());
    ASSERT_TRUE(client.waitForConnected(10000));
    const int small = 16 * 1024;
    ::setsockopt(int(client.socketDescriptor()), SOL_SOCKET, SO_RCVBUF, &small, sizeof(small));
    ASSERT_TRUE(server.waitForNewConnection(10000));
    QTcpSocket *accepted = server.nextPendingConnection();
    ASSERT_NE(accepted, nullptr);
    accepted->setParent(nullptr);
    const auto inbound = std::make_shared<InboundQueue>(InboundLimits());
    const auto outbound = std::make_shared<OutboundQueue>(OutboundLimits());
    // Runs on this thread; deleting it closes the socket.
    const std::unique_ptr<TcpSocketWorker> worker(
        new TcpSocketWorker(accepted, inbound, outbound, InboundLimits(), OutboundLimits()));
    worker->init();

    // 16 MiB of frames of 256 KiB: far more than the system takes.
    QStringList texts;
    for (int i = 0; i < kFrames; ++i) {
        texts.append(QString(128 * 1024, QLatin1Char(char('a' + i % 26))));
        outbound->push(std::make_shared<const OutgoingMessage>(std::make_shared<const ServerErrorEvent>(texts.last())));
    }
    worker->writeOutbound();
    qint64 mostInSocket = accepted->bytesToWrite();
    QElapsedTimer settling;
    settling.start();
    while (settling.elapsed() < 1000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        mostInSocket = std::max(mostInSocket, accepted->bytesToWrite());
    }
    EXPECT_LT(mostInSocket, 2 * TcpSocketWorker::kSocketSliceBytes);
    // The rest waits in the worker, counted for the connection's bounds.
    EXPECT_GT(outbound->byteCount(), 4 * TcpSocketWorker::kSocketSliceBytes);

    client.setReadBufferSize(0);
    const int wide = 4 * 1024 * 1024;
    ::setsockopt(int(client.socketDescriptor()), SOL_SOCKET, SO_RCVBUF, &wide, sizeof(wide));
    QList<QByteArray> frames;
    QByteArray buffer;
    (void)QTest::qWaitFor(
        [&] {
            buffer.append(client.readAll());
            for (DataFrame frame = DataFrame::readFrom(&buffer); !frame.isNull();
                 frame = DataFrame::readFrom(&buffer)) {
                frames.append(frame.data());
            }
            mostInSocket = std::max(mostInSocket, accepted->bytesToWrite());
            return frames.size() >= kFrames;
        },
        60000);
    ASSERT_EQ(frames.size(), kFrames);
    for (int i = 0; i < kFrames; ++i) {
        const std::unique_ptr<client_server_protocol::NetworkMessage> message(
            client_server_protocol::NetworkMessage::createFromByteArray(frames.at(i)));
        ASSERT_NE(message, nullptr) << i;
        EXPECT_EQ(static_cast<const ServerErrorEvent &>(*message).explanation(), texts.at(i)) << i;
    }
    EXPECT_LT(mostInSocket, 2 * TcpSocketWorker::kSocketSliceBytes);
    EXPECT_TRUE(QTest::qWaitFor([&] { return outbound->byteCount() == 0; }, 60000));
}

// An event of a type a client may lose and recover by synchronising
// again, with padding to the size given.
class PaddedEvent : public TextMessageDeletedEvent
{
public:
    PaddedEvent(qint64 id, int padding) : TextMessageDeletedEvent(id), m_padding(padding, QLatin1Char('p')) { }

    ArgList toArgs() const override
    {
        ArgList args = TextMessageDeletedEvent::toArgs();
        args.appendString(m_padding);
        return args;
    }

private:
    QString m_padding;
};

SharedOutgoingMessage paddedEvent(qint64 id, int padding)
{
    return std::make_shared<const OutgoingMessage>(std::make_shared<const PaddedEvent>(id, padding));
}

// What a client received, message by message: events and answers by their
// ids, and the notices to synchronise again.
struct Token
{
    enum Kind { Event, Answer, Notice, Other } kind = Other;
    qint64 id = 0;
};

struct ReceivedStream
{
    QByteArray buffer;
    std::vector<Token> tokens;

    void take(const QByteArray &bytes)
    {
        buffer.append(bytes);
        for (DataFrame frame = DataFrame::readFrom(&buffer); !frame.isNull(); frame = DataFrame::readFrom(&buffer)) {
            const std::unique_ptr<client_server_protocol::NetworkMessage> message(
                client_server_protocol::NetworkMessage::createFromByteArray(frame.data()));
            Token token;
            if (!message) {
                token.kind = Token::Other;
            } else if (message->type() == NetworkMessageType::TextMessageDeletedEvent) {
                token = {Token::Event, static_cast<const TextMessageDeletedEvent &>(*message).textMessageId()};
            } else if (message->type() == NetworkMessageType::PingResponse) {
                token = {Token::Answer, static_cast<const PingResponse &>(*message).requestId()};
            } else if (message->type() == NetworkMessageType::ServerErrorEvent) {
                const QString text = static_cast<const ServerErrorEvent &>(*message).explanation();
                token = {Token::Answer, text.section(QLatin1Char(' '), 0, 0).toLongLong()};
            } else if (message->type() == NetworkMessageType::DataSyncRequiredEvent) {
                token.kind = Token::Notice;
            }
            tokens.push_back(token);
        }
    }

    int count(Token::Kind kind) const
    {
        return int(std::count_if(tokens.cbegin(), tokens.cend(), [kind](const Token &t) { return t.kind == kind; }));
    }

    std::vector<qint64> ids(Token::Kind kind) const
    {
        std::vector<qint64> found;
        for (const Token &token : tokens) {
            if (token.kind == kind) {
                found.push_back(token.id);
            }
        }
        return found;
    }

    bool endsWithEvent(qint64 id) const
    {
        return !tokens.empty() && tokens.back().kind == Token::Event && tokens.back().id == id;
    }

    // Nothing lost without a word: every message decodes; events come in
    // the order sent, from the first; where some are missing a notice to
    // synchronise again comes before the next one, and none comes after it.
    void expectNothingLostSilently(qint64 firstEvent) const
    {
        EXPECT_EQ(count(Token::Other), 0);
        qint64 expected = firstEvent;
        bool noticeSinceLastEvent = false;
        for (const Token &token : tokens) {
            if (token.kind == Token::Notice) {
                noticeSinceLastEvent = true;
            } else if (token.kind == Token::Event) {
                if (noticeSinceLastEvent) {
                    EXPECT_GE(token.id, expected);
                } else {
                    EXPECT_EQ(token.id, expected) << "an event lost without a notice";
                }
                expected = token.id + 1;
                noticeSinceLastEvent = false;
            }
        }
    }
};

// A worker whose connection pays drops the events it keeps for the peer:
// the rest of a frame the socket has begun still goes, the answers go in
// their order, large and small, and the notice to synchronise again comes
// after them. Events given meanwhile are dropped, answers are not; once the
// socket has the notice, events go again.
TEST(SocketWorkerShedTest, PayingDropsTheUnsentEventsKeepsAnswersAndEndsWithTheNotice)
{
    using tcp_connection_impl::InboundQueue;
    using tcp_connection_impl::TcpSocketWorker;
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    QTcpSocket client;
    client.setReadBufferSize(1);
    client.connectToHost(QHostAddress::LocalHost, server.serverPort());
    ASSERT_TRUE(client.waitForConnected(10000));
    const int small = 16 * 1024;
    ::setsockopt(int(client.socketDescriptor()), SOL_SOCKET, SO_RCVBUF, &small, sizeof(small));
    ASSERT_TRUE(server.waitForNewConnection(10000));
    QTcpSocket *accepted = server.nextPendingConnection();
    ASSERT_NE(accepted, nullptr);
    accepted->setParent(nullptr);
    const auto inbound = std::make_shared<InboundQueue>(InboundLimits());
    const auto outbound = std::make_shared<OutboundQueue>(OutboundLimits());
    const std::unique_ptr<TcpSocketWorker> worker(
        new TcpSocketWorker(accepted, inbound, outbound, InboundLimits(), OutboundLimits()));
    worker->init();

    // About 13 MiB, more than the system takes: events, every seventh large
    // (a frame of its own), and answers between them, every fifth of those
    // large.
    const qint64 large = 2 * TcpSocketWorker::kOwnWriteFrameBytes;
    std::vector<qint64> answers;
    constexpr qint64 kEvents = 600;
    for (qint64 i = 0; i < kEvents; ++i) {
        outbound->push(paddedEvent(i, i % 7 == 3 ? int(large) : 3000));
        if (i % 10 == 5) {
            answers.push_back(i);
            if (i % 50 == 5) {
                const QString text = QString::number(i) + QLatin1Char(' ') + QString(int(large), QLatin1Char('a'));
                outbound->push(std::make_shared<const OutgoingMessage>(std::make_shared<const ServerErrorEvent>(text)));
            } else {
                outbound->push(std::make_shared<const OutgoingMessage>(std::make_shared<const PingResponse>(i, 0, 0)));
            }
        }
    }
    worker->writeOutbound();
    QElapsedTimer settling;
    settling.start();
    while (settling.elapsed() < 500) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    const qint64 before = outbound->byteCount();
    ASSERT_GT(before, 4 * 1024 * 1024);

    ASSERT_TRUE(outbound->shedEvents());
    worker->shedEvents();
    // What is left: the socket's slice, the answers, the notice.
    EXPECT_LT(outbound->byteCount(), before / 2);
    EXPECT_EQ(outbound->shedWeight().isResyncing, true);
    EXPECT_EQ(outbound->push(paddedEvent(1000, 3000)), OutboundQueue::PushResult::Dropped);
    answers.push_back(1000);
    outbound->push(std::make_shared<const OutgoingMessage>(std::make_shared<const PingResponse>(1000, 0, 0)));
    worker->writeOutbound();

    client.setReadBufferSize(0);
    const int wide = 4 * 1024 * 1024;
    ::setsockopt(int(client.socketDescriptor()), SOL_SOCKET, SO_RCVBUF, &wide, sizeof(wide));
    ReceivedStream received;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            received.take(client.readAll());
            return received.count(Token::Answer) >= int(answers.size());
        },
        60000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !outbound->isResyncing(); }, 60000));
    outbound->push(paddedEvent(2000, 3000));
    worker->writeOutbound();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            received.take(client.readAll());
            return received.count(Token::Event) > 0 && received.endsWithEvent(2000);
        },
        60000));

    EXPECT_EQ(received.ids(Token::Answer), answers);
    EXPECT_EQ(received.count(Token::Notice), 1);
    received.expectNothingLostSilently(0);
    const std::vector<qint64> events = received.ids(Token::Event);
    EXPECT_LT(events.size(), size_t(kEvents - 100)) << "the events the worker kept were dropped";
    EXPECT_EQ(std::count(events.cbegin(), events.cend(), 1000), 0);
    // The notice comes after every answer given before the shed.
    const auto notice = std::find_if(received.tokens.cbegin(), received.tokens.cend(),
                                     [](const Token &t) { return t.kind == Token::Notice; });
    const auto lastEarlyAnswer = std::find_if(received.tokens.cbegin(), received.tokens.cend(), [](const Token &t) {
        return t.kind == Token::Answer && t.id == kEvents - 5;
    });
    EXPECT_LT(lastEarlyAnswer, notice);
    EXPECT_TRUE(QTest::qWaitFor([&] { return outbound->byteCount() == 0; }, 60000));
}

void OutboundBoundsTest::connectReaders(std::vector<ReceivedStream> *received, QList<TcpConnection *> *connections)
{
    for (size_t i = 0; i < received->size(); ++i) {
        QTcpSocket *client = connectClient();
        connections->append(newestConnection());
        ASSERT_NE(connections->last(), nullptr);
        connections->last()->setClientProtocolVersion(10);
        QObject::connect(client, &QTcpSocket::readyRead, client,
                         [received, client, i] { (*received)[i].take(client->readAll()); });
    }
}

// Many connections that each stay under their own limit can together hold
// far more than the process can spare: past the bound of all connections,
// the one that does not read pays. Told to synchronise again when it has
// shaken hands (its answers all arrive, events are lost only before the
// notice, and events after it arrive once it reads), closed when it has not.
// The client that reads gets every event in order and no notice.
TEST_F(OutboundBoundsTest, ClientsThatDoNotReadPayForTheBudgetOfAllConnections)
{
    const struct
    {
        const char *name;
        bool handshaken;
    } cases[] = {{"told to synchronise", true}, {"closed without a handshake", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // What connections of earlier cases held is given back as they go.
        ASSERT_TRUE(QTest::qWaitFor([] { return OutboundBudget::shared().total() == 0; }, 30000));
        const OutboundLimits limits = sharedLimits(64 * 1024 * 1024, 4 * 1024 * 1024, 2 * 1024 * 1024);
        OutboundLimits::setCurrent(limits);
        LogCapture log;

        auto [slow, slowConnection] = connectNonReader();
        QTcpSocket *fast = connectClient();
        TcpConnection *fastConnection = newestConnection();
        ASSERT_NE(slowConnection, nullptr);
        ASSERT_NE(fastConnection, nullptr);
        if (c.handshaken) {
            slowConnection->setClientProtocolVersion(10);
        }
        fastConnection->setClientProtocolVersion(10);
        ReceivedStream fastReceived;
        const QMetaObject::Connection reading =
            QObject::connect(fast, &QTcpSocket::readyRead, fast, [&] { fastReceived.take(fast->readAll()); });
        // The socket outlives this case; what it receives later has nowhere to go.
        const auto stopReading = qScopeGuard([&reading] { QObject::disconnect(reading); });
        const QPointer<TcpConnection> slowAlive(slowConnection);

        // About 8 MiB to each: four times the bound.
        constexpr int kEvents = 8000;
        std::vector<qint64> answers;
        bool slowPaid = false;
        qint64 peakTotal = 0;
        for (int i = 0; i < kEvents; ++i) {
            QList<TcpConnection *> to{fastConnection};
            if (slowAlive) {
                to.append(slowConnection);
            }
            TcpConnection::sendToEach(to, paddedEvent(i, 1000));
            if (slowAlive && i % 200 == 0) {
                answers.push_back(i);
                slowConnection->sendToClient(PingResponse(i, 0, 0));
            }
            if (i % 32 == 31) {
                // The fast client keeps up; the choice runs in these turns.
                ASSERT_TRUE(QTest::qWaitFor([&] { return fastConnection->outboundByteCount() < 64 * 1024; }, 30000));
            }
            peakTotal = std::max(peakTotal, OutboundBudget::shared().total());
            slowPaid = slowPaid || !slowAlive || slowConnection->isResynchronising();
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return fastReceived.count(Token::Event) >= kEvents; }, 60000));
        EXPECT_EQ(fastReceived.ids(Token::Event).size(), size_t(kEvents));
        EXPECT_EQ(fastReceived.count(Token::Notice), 0);
        fastReceived.expectNothingLostSilently(0);
        EXPECT_TRUE(slowPaid);
        EXPECT_LT(peakTotal, 2 * limits.maxTotalUnsentBytes);

        if (!c.handshaken) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return slowAlive.isNull(); }, 30000));
            EXPECT_TRUE(log.contains(QtWarningMsg, "Closing a connection whose client has not read"));
            continue;
        }
        EXPECT_TRUE(log.contains(QtWarningMsg, "it is told to synchronise again"));
        ASSERT_FALSE(slowAlive.isNull());
        ReceivedStream slowReceived;
        slow->setReadBufferSize(0);
        const int wide = 4 * 1024 * 1024;
        ::setsockopt(int(slow->socketDescriptor()), SOL_SOCKET, SO_RCVBUF, &wide, sizeof(wide));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                slowReceived.take(slow->readAll());
                return slowReceived.count(Token::Answer) >= int(answers.size()) && slowReceived.count(Token::Notice) > 0
                    && !slowConnection->isResynchronising() && slowConnection->outboundByteCount() == 0;
            },
            60000));
        // Once it has read, events reach it again.
        TcpConnection::sendToEach({fastConnection, slowConnection}, paddedEvent(kEvents, 1000));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                slowReceived.take(slow->readAll());
                return slowReceived.endsWithEvent(kEvents);
            },
            60000));
        EXPECT_EQ(slowReceived.ids(Token::Answer), answers);
        slowReceived.expectNothingLostSilently(0);
        EXPECT_LT(slowReceived.ids(Token::Event).size(), size_t(kEvents));
    }
}

// A large event that many clients are sent is one copy in memory: it
// counts once in the budget of all connections, so clients that read make
// no one pay however many share it, and each gets every event.
TEST_F(OutboundBoundsTest, ALargeEventSharedByManyReadersMakesNoOnePay)
{
    ASSERT_TRUE(QTest::qWaitFor([] { return OutboundBudget::shared().total() == 0; }, 30000));
    OutboundLimits limits = m_limits;
    limits.maxUnsentBytes = 64 * 1024 * 1024;
    limits.maxTotalUnsentBytes = 12 * 1024 * 1024;
    limits.minPayingBytes = 128 * 1024;
    OutboundLimits::setCurrent(limits);
    // Counted in full by each connection, the events would pass the bound
    // three times; once, with what the sockets keep, they stay below it.
    constexpr int kReaders = 12;
    constexpr int kEvents = 3;
    // The server holds the events for a while, all of them at once, as for
    // clients on real networks.
    m_serverSendBuffer = 16 * 1024;
    QList<TcpConnection *> connections;
    std::vector<ReceivedStream> received(kReaders);
    ASSERT_NO_FATAL_FAILURE(connectReaders(&received, &connections));
    for (int i = 0; i < kEvents; ++i) {
        TcpConnection::sendToEach(connections, paddedEvent(i, 512 * 1024));
    }
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return std::all_of(received.cbegin(), received.cend(), [](const ReceivedStream &r) {
                return r.count(Token::Event) >= kEvents || r.count(Token::Notice) > 0;
            });
        },
        60000));
    for (const ReceivedStream &r : received) {
        EXPECT_EQ(r.count(Token::Notice), 0);
        EXPECT_EQ(r.count(Token::Event), kEvents);
        r.expectNothingLostSilently(0);
    }
}

// Clients that read everything they are given, in a room where one client
// posts large texts in bursts faster than the workers write them: the
// events shared by the room wait for the server, not for the readers. Even
// with a burst above each connection's own limit (counted in full) and
// above the budget of all connections, no reader is closed or told to
// synchronise again, and each gets every event in order. A member that
// reads nothing is left alone with the frames the readers have taken: it
// pays for all of them and is closed at its limit.
TEST_F(OutboundBoundsTest, ReadersThatKeepUpNeverPayForAnotherClientsPosts)
{
    ASSERT_TRUE(QTest::qWaitFor([] { return OutboundBudget::shared().total() == 0; }, 30000));
    constexpr int kReaders = 6;
    constexpr int kBursts = 4;
    constexpr int kEventsPerBurst = 10;
    constexpr int kEventPadding = 1024 * 1024; // about 1 MiB framed
    OutboundLimits limits = sharedLimits(8 * 1024 * 1024, 4 * 1024 * 1024, 8 * 1024 * 1024);
    // A reader here waits for the main thread of this process at most a few
    // turns; only a machine frozen for this long makes it look behind.
    limits.behindMs = 20000;
    OutboundLimits::setCurrent(limits);
    LogCapture log;

    QList<TcpConnection *> connections;
    std::vector<ReceivedStream> received(kReaders);
    ASSERT_NO_FATAL_FAILURE(connectReaders(&received, &connections));
    QList<QPointer<TcpConnection>> alive;
    for (TcpConnection *connection : connections) {
        alive.append(connection);
    }
    // Each reader has them all, or has failed already.
    auto [slow, slowConnection] = connectNonReader();
    ASSERT_NE(slowConnection, nullptr);
    slowConnection->setClientProtocolVersion(10);
    const QPointer<TcpConnection> slowAlive(slowConnection);
    const auto room = [&] {
        QList<TcpConnection *> members = connections;
        if (slowAlive) {
            members.append(slowConnection);
        }
        return members;
    };
    const auto allReceived = [&](int count) {
        for (int i = 0; i < kReaders; ++i) {
            const ReceivedStream &r = received[size_t(i)];
            if (r.count(Token::Event) < count && r.count(Token::Notice) == 0 && r.count(Token::Other) == 0
                && !alive.at(i).isNull()) {
                return false;
            }
        }
        return true;
    };
    // The first event teaches each connection the size of the type: the
    // bursts then count at their real size.
    TcpConnection::sendToEach(room(), paddedEvent(0, kEventPadding));
    ASSERT_TRUE(QTest::qWaitFor([&] { return allReceived(1); }, 60000));
    const qint64 frameBytes = frameOf(PaddedEvent(0, kEventPadding)).size();
    // One burst is more than each connection may hold, counted in full.
    ASSERT_GT(frameBytes * kEventsPerBurst, limits.maxUnsentBytes);

    qint64 id = 1;
    for (int burst = 0; burst < kBursts; ++burst) {
        SCOPED_TRACE(burst);
        for (int i = 0; i < kEventsPerBurst; ++i) {
            TcpConnection::sendToEach(room(), paddedEvent(id++, kEventPadding));
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return allReceived(int(id)); }, 120000));
    }
    for (int i = 0; i < kReaders; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(alive.at(i).isNull()) << "a reader that keeps up was closed";
        EXPECT_EQ(received[size_t(i)].count(Token::Notice), 0) << "a reader that keeps up was told to resynchronise";
        EXPECT_EQ(received[size_t(i)].ids(Token::Event).size(), size_t(id));
        received[size_t(i)].expectNothingLostSilently(0);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return slowAlive.isNull(); }, 30000)) << "the member that reads nothing";
    EXPECT_TRUE(log.contains(QtCriticalMsg, "Unable to send networkMessage to client because m_outBuffer is full."));
}

// A connection told to synchronise again keeps its answers, large ones
// included, until its client takes them: they never make it the one that
// pays again (closed), however far they bring all connections past the
// budget. Once it reads, it gets every answer, then the notice.
TEST_F(OutboundBoundsTest, AResynchronisingConnectionIsNotClosedForItsOwnAnswers)
{
    ASSERT_TRUE(QTest::qWaitFor([] { return OutboundBudget::shared().total() == 0; }, 30000));
    const OutboundLimits limits = sharedLimits(64 * 1024 * 1024, 16 * 1024 * 1024, 2 * 1024 * 1024);
    OutboundLimits::setCurrent(limits);
    LogCapture log;

    auto [client, connection] = connectNonReader();
    ASSERT_NE(connection, nullptr);
    connection->setClientProtocolVersion(10);
    const QPointer<TcpConnection> alive(connection);
    // Events it does not read until it pays.
    for (int i = 0; i < 20000 && alive && !connection->isResynchronising(); ++i) {
        connection->sendToClientWithDeletion(new PaddedEvent(i, 1000));
        if (i % 64 == 63) {
            QTest::qWait(5);
        }
    }
    ASSERT_FALSE(alive.isNull());
    ASSERT_TRUE(connection->isResynchronising());

    // Its answers: several times the budget, each far above what makes a
    // connection pay.
    std::vector<qint64> answers;
    for (qint64 i = 1; i <= 6; ++i) {
        answers.push_back(i);
        const QString text = QString::number(i) + QLatin1Char(' ') + QString(512 * 1024, QLatin1Char('a'));
        connection->sendToClientWithDeletion(new ServerErrorEvent(text));
        QTest::qWait(50);
    }
    // Choices of who pays run in these turns, with the client still behind.
    QTest::qWait(1000);
    EXPECT_FALSE(log.contains(QtWarningMsg, "Closing a connection whose client has not read"));
    ASSERT_FALSE(alive.isNull()) << "closed for its own answers";
    EXPECT_GT(OutboundBudget::shared().total(), limits.maxTotalUnsentBytes);

    ReceivedStream received;
    client->setReadBufferSize(0);
    const int wide = 4 * 1024 * 1024;
    ::setsockopt(int(client->socketDescriptor()), SOL_SOCKET, SO_RCVBUF, &wide, sizeof(wide));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            received.take(client->readAll());
            return received.count(Token::Answer) >= int(answers.size()) && received.count(Token::Notice) > 0;
        },
        60000));
    EXPECT_EQ(received.ids(Token::Answer), answers);
    EXPECT_EQ(received.count(Token::Notice), 1);
    received.expectNothingLostSilently(0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return alive && !connection->isResynchronising(); }, 60000));
}

// Holds every socket worker thread until released: what the connections are
// given waits untaken, as on a machine whose workers are far behind.
class WorkerThreadsBlock
{
public:
    WorkerThreadsBlock()
    {
        const QList<tcp_connection_impl::TcpSocketWorkerThread *> &threads =
            tcp_connection_impl::TcpSocketWorkerThread::threadPool();
        m_count = int(threads.size());
        for (QThread *thread : threads) {
            auto *blocker = new QObject;
            blocker->moveToThread(thread);
            QMetaObject::invokeMethod(
                blocker,
                [this, blocker] {
                    m_blocked.release();
                    m_gate.acquire();
                    blocker->deleteLater();
                },
                Qt::QueuedConnection);
        }
        m_isBlocked = m_blocked.tryAcquire(m_count, 30000);
    }
    ~WorkerThreadsBlock() { release(); }

    bool isBlocked() const { return m_isBlocked; }
    void release()
    {
        if (!m_isReleased) {
            m_isReleased = true;
            m_gate.release(m_count);
        }
    }

private:
    QSemaphore m_blocked;
    QSemaphore m_gate;
    int m_count = 0;
    bool m_isBlocked = false;
    bool m_isReleased = false;
};

// A client whose request sends a large event to a room, while the workers
// are behind, has its further requests wait until every worker has taken
// that event: the poster goes as fast as the fan-out drains, and the
// readers hold one event each, not every post. Once the workers go on, all
// requests are handled and every reader gets every event, none told to
// synchronise again.
TEST_F(OutboundBoundsTest, APosterWaitsForTheFanOutOfItsPostsWhileTheWorkersAreBehind)
{
    ASSERT_TRUE(QTest::qWaitFor([] { return OutboundBudget::shared().total() == 0; }, 30000));
    constexpr int kReaders = 4;
    constexpr int kPosts = 5;
    constexpr int kEventPadding = 1024 * 1024;
    // One event held untaken is more than half of the budget, two pass it.
    OutboundLimits limits = sharedLimits(64 * 1024 * 1024, 16 * 1024 * 1024, 3 * kEventPadding / 2);
    limits.behindMs = 20000;
    OutboundLimits::setCurrent(limits);

    QList<TcpConnection *> readers;
    std::vector<ReceivedStream> received(kReaders);
    ASSERT_NO_FATAL_FAILURE(connectReaders(&received, &readers));
    const auto allReceived = [&](int count) {
        return std::all_of(received.cbegin(), received.cend(), [count](const ReceivedStream &r) {
            return r.count(Token::Event) >= count || r.count(Token::Notice) > 0;
        });
    };
    // Teaches each reader's connection the size of the event.
    TcpConnection::sendToEach(readers, paddedEvent(0, kEventPadding));
    ASSERT_TRUE(QTest::qWaitFor([&] { return allReceived(1); }, 60000));
    ASSERT_TRUE(QTest::qWaitFor([] { return OutboundBudget::shared().total() == 0; }, 30000));

    QTcpSocket *poster = connectClient();
    TcpConnection *posterConnection = newestConnection();
    ASSERT_NE(posterConnection, nullptr);
    posterConnection->setUserSessionId("poster");
    std::unique_ptr<WorkerThreadsBlock> block;
    qint64 nextId = 1;
    int handled = 0;
    QObject::connect(m_pool.get(), &TcpConnectionPool::networkMessage,
                     [&](const client_server_protocol::NetworkMessage &message, TcpConnection *from) {
                         if (from != posterConnection || message.type() != NetworkMessageType::PingRequest) {
                             return;
                         }
                         // The poster's requests are all decoded by now: the
                         // workers take the blocks after what they are doing.
                         if (!block) {
                             block = std::make_unique<WorkerThreadsBlock>();
                         }
                         ++handled;
                         TcpConnection::sendToEach(readers, paddedEvent(nextId++, kEventPadding));
                     });
    poster->write(pingFrames(1, kPosts));
    ASSERT_TRUE(QTest::qWaitFor([&] { return handled > 0; }, 30000));
    ASSERT_TRUE(block && block->isBlocked());
    // Turns of the main thread pass; the poster's further requests wait.
    QTest::qWait(500);
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(posterConnection->waitingInboundMessageCount(), kPosts - 1);
    EXPECT_TRUE(posterConnection->holdsRequestsForFanOut());

    block->release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return handled == kPosts && allReceived(kPosts + 1); }, 60000));
    for (const ReceivedStream &r : received) {
        EXPECT_EQ(r.count(Token::Notice), 0);
        EXPECT_EQ(r.count(Token::Event), kPosts + 1);
        r.expectNothingLostSilently(0);
    }
}

// What the process holds for a message to several connections counts every
// copy once it is made: while the message lives, its frame, its encoded
// bytes and its fields (at most twice those bytes); then its frame alone,
// until the last worker keeping it lets go. A message to one connection (an
// answer) counts nothing here.
TEST(OutgoingMessageFanOutTest, EveryCopyCountsUntilTheLastHolderLetsGo)
{
    // What connections of other tests kept goes with their workers.
    ASSERT_TRUE(QTest::qWaitFor([] { return OutgoingMessage::fanOutBytes() == 0; }, 30000));
    const struct
    {
        const char *name;
        int recipients;
        bool counted;
    } cases[] = {{"a room's event", 3, true}, {"an answer", 1, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SharedOutgoingMessage message = paddedEvent(1, 100 * 1024);
        message->setRecipientCount(c.recipients);
        EXPECT_EQ(OutgoingMessage::fanOutBytes(), 0);

        const qint64 frameBytes = message->frame(false).size();
        const qint64 encodedBytes = message->networkMessage().toByteArray(false).size();
        EXPECT_GT(frameBytes, 100 * 1024);
        EXPECT_EQ(OutgoingMessage::fanOutBytes(), c.counted ? frameBytes + 3 * encodedBytes : 0);
        // Asked again by another worker, the frame is not counted twice.
        message->frame(false);
        EXPECT_EQ(OutgoingMessage::fanOutBytes(), c.counted ? frameBytes + 3 * encodedBytes : 0);

        // A worker keeps the frame after every connection took the message.
        const OutgoingMessage::Holders holders = message->holders();
        EXPECT_EQ(holders->hold(), 2);
        message.reset();
        EXPECT_EQ(OutgoingMessage::fanOutBytes(), c.counted ? frameBytes : 0);
        holders->release();
        EXPECT_EQ(holders->count(), 0);
        EXPECT_EQ(OutgoingMessage::fanOutBytes(), 0);
    }
}

// A client whose post sends a large event to readers that have not read it
// yet waits with its further requests while the process holds more than half
// the budget for that event: not only until the workers have taken it, but
// until their sockets have it; meanwhile its further posts are not read, and
// another client's large request waits too. Once the readers read, the
// requests go on, and each reader gets every event, none told to synchronise
// again.
TEST_F(OutboundBoundsTest, APosterWaitsUntilItsLargePostHasLeftNotOnlyBeenTaken)
{
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return OutboundBudget::shared().total() == 0 && OutgoingMessage::fanOutBytes() == 0; }, 30000));
    constexpr int kReaders = 4;
    static constexpr int kPosts = 1;
    static constexpr int kLaterPosts = 3;
    static constexpr int kAllPosts = kPosts + kLaterPosts;
    constexpr int kEventPadding = 1024 * 1024;
    // The frame of one event alone is more than half the budget. The readers
    // are about to read: none of them pays.
    OutboundLimits limits = sharedLimits(64 * 1024 * 1024, 16 * 1024 * 1024, 3 * kEventPadding / 2);
    limits.behindMs = 60000;
    limits.minPayingBytes = 64 * 1024 * 1024;
    OutboundLimits::setCurrent(limits);
    // The server hands the system little at a time, as for clients on real
    // networks.
    m_serverSendBuffer = 16 * 1024;
    const InboundLimits savedInbound = InboundLimits::current();
    const auto restoreInbound = qScopeGuard([&savedInbound] { InboundLimits::setCurrent(savedInbound); });
    InboundLimits inbound = savedInbound;
    inbound.largeRequestBytes = 16 * 1024;
    InboundLimits::setCurrent(inbound);

    QList<TcpConnection *> readers;
    QList<QTcpSocket *> readerSockets;
    std::vector<ReceivedStream> received(kReaders);
    for (int i = 0; i < kReaders; ++i) {
        auto [socket, connection] = connectNonReader();
        ASSERT_NE(connection, nullptr);
        connection->setClientProtocolVersion(10);
        readers.append(connection);
        readerSockets.append(socket);
    }
    // Teaches each reader's connection the size of the event: a post counts
    // at it before any worker has framed it.
    TcpConnection::sendToEach(readers, paddedEvent(0, kEventPadding));
    QTcpSocket *poster = connectClient();
    TcpConnection *posterConnection = newestConnection();
    ASSERT_NE(posterConnection, nullptr);
    posterConnection->setUserSessionId("poster");
    QTcpSocket *other = connectClient();
    TcpConnection *otherConnection = newestConnection();
    ASSERT_NE(otherConnection, nullptr);
    otherConnection->setUserSessionId("other");
    qint64 nextId = 1;
    int handled = 0;
    QObject::connect(m_pool.get(), &TcpConnectionPool::networkMessage,
                     [&](const client_server_protocol::NetworkMessage &message, TcpConnection *from) {
                         if (from == posterConnection && message.type() == NetworkMessageType::PingRequest) {
                             ++handled;
                             TcpConnection::sendToEach(readers, paddedEvent(nextId++, kEventPadding));
                         }
                     });
    poster->write(pingFrames(1, kPosts));

    // Every worker takes the post's event at once and keeps its frame.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return handled == 1 && std::all_of(readers.cbegin(), readers.cend(), [](TcpConnection *reader) {
                       return reader->waitingOutboundMessageCount() == 0;
                   });
        },
        30000));
    QTest::qWait(500);
    EXPECT_EQ(handled, 1);
    EXPECT_TRUE(posterConnection->holdsRequestsForFanOut());
    EXPECT_GT(OutgoingMessage::fanOutBytes(), kEventPadding);
    // Its further posts stay in the kernel, not decoded in the server, but
    // for the one read while none waited.
    poster->write(pingFrames(kPosts + 1, kLaterPosts));
    poster->flush();
    // Another client's large request waits too.
    other->write(frameOf(ServerErrorEvent(QString(32 * 1024, QLatin1Char('l')))));
    other->flush();
    QTest::qWait(500);
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(posterConnection->waitingInboundMessageCount(), 1);
    EXPECT_EQ(m_received.connections.count(otherConnection), 0);
    EXPECT_EQ(otherConnection->waitingInboundMessageCount(), 1);

    for (int i = 0; i < kReaders; ++i) {
        QTcpSocket *socket = readerSockets[i];
        ReceivedStream *stream = &received[size_t(i)];
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, stream] { stream->take(socket->readAll()); });
        socket->setReadBufferSize(0);
        stream->take(socket->readAll());
    }
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return handled == kAllPosts && std::all_of(received.cbegin(), received.cend(), [](const ReceivedStream &r) {
                       return r.count(Token::Event) >= kAllPosts + 1 || r.count(Token::Notice) > 0;
                   });
        },
        60000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_received.connections.count(otherConnection) == 1; }, 30000));
    for (const ReceivedStream &r : received) {
        EXPECT_EQ(r.count(Token::Notice), 0);
        EXPECT_EQ(r.count(Token::Event), kAllPosts + 1);
        r.expectNothingLostSilently(0);
    }
    EXPECT_TRUE(QTest::qWaitFor([] { return OutgoingMessage::fanOutBytes() == 0; }, 30000));
}

} // namespace outbound_bounds_test
