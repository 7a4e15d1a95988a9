#include "transport_test_support.h"

#include "client_server_protocol/core/message_args_compression.h"
#include "client_server_protocol/core/server_error_event.h"
#include "client_server_protocol/session/logout_request.h"
#include "client_server_protocol/session/ping_request.h"
#include "log_capture.h"
#include "qtaux/qtaux_core/serialization/arg_list.h"
#include "tcp_connection/impl/inbound_limits.h"
#include "tcp_connection/impl/inbound_queue.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <QtCore/QSet>
#include <QtCore/QtEndian>

#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace inbound_bounds_test {

using client_server_protocol::LogoutRequest;
using client_server_protocol::NetworkMessageType;
using client_server_protocol::PingRequest;
using client_server_protocol::ServerErrorEvent;
using tcp_connection_impl::InboundLimits;
using tcp_connection_impl::InboundQueue;

// Waits for the condition while the main thread handles no events: the
// worker threads go on, the connections' messages stay queued.
bool waitWithoutEvents(const std::function<bool()> &condition, int timeoutMs = 20000)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Runs the event loop until the condition holds. Unlike QTest::qWaitFor it
// does not sleep when the loop runs dry, so message after message arriving
// from the worker threads is not slowed to one batch per sleep.
bool runUntil(const std::function<bool()> &condition, int timeoutMs)
{
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (condition()) {
            loop.quit();
        }
    });
    check.start(1);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    if (!condition()) {
        loop.exec();
    }
    return condition();
}

// Sends what the system takes now, past the client socket's own buffer.
qint64 sendNow(QTcpSocket *client, const char *data, qint64 size)
{
    const ssize_t sent = ::send(int(client->socketDescriptor()), data, size_t(size), MSG_DONTWAIT | MSG_NOSIGNAL);
    return sent < 0 ? (errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1) : qint64(sent);
}

// Frames of one message, sent back to back until the system takes no more
// (the server holds the client back) or the cap is reached.
struct Flood
{
    QByteArray frame;
    qint64 sentBytes = 0;
    bool heldBack = false;

    qint64 completeFrames() const { return sentBytes / frame.size(); }
    qint64 framesBegun() const { return (sentBytes + frame.size() - 1) / frame.size(); }

    void run(QTcpSocket *client, qint64 capBytes = 256 * 1024 * 1024)
    {
        const QByteArray block = frame.repeated(64);
        int refusals = 0;
        while (sentBytes < capBytes) {
            const qint64 offset = sentBytes % block.size();
            const qint64 sent = sendNow(client, block.constData() + offset, block.size() - offset);
            ASSERT_GE(sent, 0);
            sentBytes += sent;
            if (sent > 0) {
                refusals = 0;
                continue;
            }
            // The kernel's buffers may still be growing: look again a few times.
            if (++refusals == 4) {
                heldBack = true;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    // Sends the rest of the last frame begun, handling events meanwhile.
    void completeLastFrame(QTcpSocket *client)
    {
        while (sentBytes % frame.size() != 0) {
            const qint64 offset = sentBytes % frame.size();
            const qint64 sent = sendNow(client, frame.constData() + offset, frame.size() - offset);
            ASSERT_GE(sent, 0);
            sentBytes += sent;
            if (sent == 0) {
                QTest::qWait(10);
            }
        }
    }

};

// A frame of about 2 KiB that any connection may send.
QByteArray mediumFrame(int index = 0)
{
    return DataFrame(ServerErrorEvent(QString(2000, QLatin1Char('m')) + QString::number(index)).toByteArray(false))
        .toByteArray();
}

class InboundBoundsTest : public transport_test::PoolFixture
{
protected:
    void SetUp() override
    {
        m_savedLimits = InboundLimits::current();
        PoolFixture::SetUp();
    }

    void TearDown() override
    {
        PoolFixture::TearDown();
        InboundLimits::setCurrent(m_savedLimits);
    }

    // A client and the server's connection for it.
    std::pair<QTcpSocket *, TcpConnection *> connectTracked()
    {
        QTcpSocket *client = connectClient();
        TcpConnection *connection = nullptr;
        for (TcpConnection *candidate : m_pool->findChildren<TcpConnection *>()) {
            if (!m_known.contains(candidate)) {
                connection = candidate;
            }
        }
        forgetWhenDestroyed(connection);
        return {client, connection};
    }

    int receivedFrom(TcpConnection *connection) const
    {
        return int(m_received.connections.count(connection));
    }

    InboundLimits m_savedLimits;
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

// Without the main thread handling anything, the worker queues messages up
// to the connection's bound and then reads no more, so the kernel holds the
// client back; once the main thread handles them, reading goes on and every
// message arrives. Logging in loosens the bound.
TEST_F(InboundBoundsTest, ReadingStopsAtTheBoundAndGoesOnOnceMessagesAreHandled)
{
    const InboundLimits limits;
    const struct
    {
        const char *name;
        bool loggedIn;
        int bound;
    } cases[] = {
        {"before login", false, limits.preLoginMaxQueuedMessages},
        {"after login", true, limits.maxQueuedMessages},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_received = {};
        auto [client, connection] = connectTracked();
        ASSERT_NE(connection, nullptr);
        if (c.loggedIn) {
            connection->setUserSessionId("session-" + QByteArray(c.name));
        }

        Flood flood{mediumFrame()};
        flood.run(client);
        ASSERT_TRUE(flood.heldBack) << flood.sentBytes;
        ASSERT_TRUE(waitWithoutEvents([&] { return connection->waitingInboundMessageCount() >= c.bound; }));
        // The worker reads no further while the bound is reached.
        EXPECT_EQ(connection->waitingInboundMessageCount(), c.bound);
        EXPECT_TRUE(m_received.texts.isEmpty());
        EXPECT_GT(flood.completeFrames(), 10 * c.bound);

        flood.completeLastFrame(client);
        ASSERT_TRUE(runUntil([&] { return receivedFrom(connection) >= flood.completeFrames(); }, 120000))
            << receivedFrom(connection) << " of " << flood.completeFrames();
        EXPECT_EQ(receivedFrom(connection), flood.completeFrames());
        EXPECT_EQ(m_received.types.count(NetworkMessageType::ServerErrorEvent), m_received.types.size());
        EXPECT_EQ(connection->waitingInboundMessageCount(), 0);
        EXPECT_EQ(client->state(), QAbstractSocket::ConnectedState);
    }
}

// A client that floods delays another client's message by no more than a
// few of its own: the main thread takes a few messages per connection per
// turn.
TEST_F(InboundBoundsTest, AnotherClientIsServedWhileOneFloods)
{
    auto [flooder, floodConnection] = connectTracked();
    auto [other, otherConnection] = connectTracked();
    ASSERT_NE(floodConnection, nullptr);
    ASSERT_NE(otherConnection, nullptr);
    floodConnection->setUserSessionId("flooder");

    Flood flood{mediumFrame()};
    flood.run(flooder);
    ASSERT_TRUE(flood.heldBack);
    const QByteArray ping = frameOf(PingRequest(5, 55, 1));
    ASSERT_EQ(sendNow(other, ping.constData(), ping.size()), ping.size());
    ASSERT_TRUE(waitWithoutEvents([&] {
        return floodConnection->waitingInboundMessageCount() >= InboundLimits().maxQueuedMessages
               && otherConnection->waitingInboundMessageCount() == 1;
    }));

    ASSERT_TRUE(QTest::qWaitFor([&] { return receivedFrom(otherConnection) == 1; }, 30000));
    const int floodBefore = int(m_received.connections.indexOf(otherConnection));
    EXPECT_LE(floodBefore, 2 * InboundLimits().messagesPerTurn);
    EXPECT_GT(flood.completeFrames(), 100 * InboundLimits().messagesPerTurn);
}

// Large requests (posts of megabytes) hold the main thread for tens of
// milliseconds each: of all connections one is handled per round of the main
// thread's queue. What another client sent meanwhile goes before the next one,
// and clients with large requests each take their turn.
TEST_F(InboundBoundsTest, OneLargeRequestPerRoundLetsTheOthersGoBetween)
{
    InboundLimits limits;
    limits.largeRequestBytes = 1024;
    InboundLimits::setCurrent(limits);
    const struct
    {
        const char *name;
        bool otherIsLarge;
        // The order in which the main thread handles the requests: the first
        // client's three, the other's one.
        QList<char> order;
    } cases[] = {
        {"a small request goes before the second large one", false, {'a', 'b', 'a', 'a'}},
        {"large requests of two clients take turns", true, {'a', 'b', 'a', 'a'}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_received = {};
        auto [poster, posterConnection] = connectTracked();
        auto [other, otherConnection] = connectTracked();
        ASSERT_NE(posterConnection, nullptr);
        ASSERT_NE(otherConnection, nullptr);
        posterConnection->setUserSessionId(QByteArray("poster-") + c.name);
        otherConnection->setUserSessionId(QByteArray("other-") + c.name);
        // The first client's requests wait before the other's, so its turn
        // is queued first.
        for (int i = 0; i < 3; ++i) {
            poster->write(mediumFrame(i));
        }
        poster->flush();
        ASSERT_TRUE(waitWithoutEvents([&] { return posterConnection->waitingInboundMessageCount() == 3; }));
        const QByteArray request = c.otherIsLarge ? mediumFrame(9) : frameOf(PingRequest(5, 55, 1));
        ASSERT_EQ(sendNow(other, request.constData(), request.size()), request.size());
        ASSERT_TRUE(waitWithoutEvents([&] { return otherConnection->waitingInboundMessageCount() == 1; }));

        ASSERT_TRUE(
            runUntil([&] { return receivedFrom(posterConnection) == 3 && receivedFrom(otherConnection) == 1; }, 30000));
        QList<char> order;
        for (TcpConnection *from : m_received.connections) {
            order.append(from == posterConnection ? 'a' : 'b');
        }
        EXPECT_EQ(order, c.order);
    }
}

// A client that leaves while its messages wait takes its backlog along: the
// connection goes from the pool, and the messages the server had not read
// yet are never decoded.
TEST_F(InboundBoundsTest, ClosedConnectionsBacklogIsDropped)
{
    auto [client, connection] = connectTracked();
    ASSERT_NE(connection, nullptr);
    Flood flood{mediumFrame()};
    flood.run(client);
    ASSERT_TRUE(flood.heldBack);
    ASSERT_TRUE(waitWithoutEvents(
        [&] { return connection->waitingInboundMessageCount() >= InboundLimits().preLoginMaxQueuedMessages; }));

    // Reset rather than close: what the server did not read is thrown away.
    const linger resetOnClose{1, 0};
    ASSERT_EQ(::setsockopt(int(client->socketDescriptor()), SOL_SOCKET, SO_LINGER, &resetOnClose, sizeof(resetOnClose)), 0);
    client->abort();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_pool->connectionCount() == 0; }, 30000));
    EXPECT_LT(m_received.texts.size(), flood.completeFrames() / 2);
}

// More bytes than one largest frame without a frame coming of them close the
// connection; a frame as large as allowed does not.
TEST_F(InboundBoundsTest, BytesWithoutAFrameBeyondTheLargestFrameCloseTheConnection)
{
    const int largest = InboundLimits().preLoginMaxFrameDataLength;
    QByteArray damaged = frameOf(PingRequest(1, 2, 3));
    damaged[damaged.size() - 1] = char(damaged.at(damaged.size() - 1) ^ 1);
    // Type id, tag and length take 7 bytes: the text fills the payload exactly.
    const QByteArray largestFrame = frameOf(ServerErrorEvent(QString(largest - 7, QLatin1Char('l'))));
    ASSERT_EQ(largestFrame.size(), DataFrame::kHeaderSize + largest);
    const struct
    {
        const char *name;
        QByteArray bytes;
        bool closed;
    } cases[] = {
        {"bytes without a signature", QByteArray(largest + DataFrame::kHeaderSize + 1, 'g'), true},
        {"damaged frames", damaged.repeated((largest + DataFrame::kHeaderSize) / damaged.size() + 1), true},
        {"the largest frame", largestFrame, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        auto [client, connection] = connectTracked();
        ASSERT_NE(connection, nullptr);
        QPointer<TcpConnection> alive(connection);
        // All but the last byte, then the last: only then has the limit passed.
        client->write(c.bytes.left(c.bytes.size() - 1));
        ASSERT_TRUE(client->waitForBytesWritten(30000));
        client->write(c.bytes.right(1));
        client->write(frameOf(PingRequest(77, 1, 1)));
        if (c.closed) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, 30000));
            EXPECT_TRUE(log.contains(QtWarningMsg, "bytes without completing a frame"));
            EXPECT_FALSE(m_received.connections.contains(connection));
        } else {
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return receivedFrom(connection) == 1 + (largestFrame == c.bytes); }, 30000));
            EXPECT_FALSE(alive.isNull());
        }
    }
}

// A frame whose bytes trickle in is closed at its deadline from its first
// byte, although every byte restarts the silence time-out.
TEST_F(InboundBoundsTest, TrickledFrameIsClosedAtItsDeadline)
{
    InboundLimits limits;
    limits.preLoginFrameDeadlineMs = 1500;
    InboundLimits::setCurrent(limits);
    LogCapture log;
    auto [client, connection] = connectTracked();
    ASSERT_NE(connection, nullptr);
    const QPointer<TcpConnection> alive(connection);

    const QByteArray frame = frameOf(ServerErrorEvent(QString(1000, QLatin1Char('t'))));
    client->write(frame.left(100));
    qsizetype sent = 100;
    const QDeadlineTimer giveUp(30000);
    while (!alive.isNull() && sent < frame.size() && !giveUp.hasExpired()) {
        QTest::qWait(100);
        client->write(frame.mid(sent, 1));
        ++sent;
    }
    EXPECT_TRUE(alive.isNull());
    EXPECT_LT(sent, frame.size());
    EXPECT_TRUE(log.contains(QtWarningMsg, "did not complete within 1500 ms"));
    EXPECT_TRUE(m_received.texts.isEmpty());
}

// Before login a client may not send a frame larger than a login needs: the
// connection is closed once nothing it sent before waits any more (a login
// may be among it). After login the frame is read.
TEST_F(InboundBoundsTest, LargeFrameBeforeLoginClosesTheConnection)
{
    const QByteArray large = frameOf(ServerErrorEvent(QString(512 * 1024, QLatin1Char('L'))));
    const QByteArray ping = frameOf(PingRequest(3, 3, 3));
    const struct
    {
        const char *name;
        bool loggedInFirst;
        bool pingLogsIn;
        bool closed;
    } cases[] = {
        {"before login", false, false, true},
        {"after login", true, false, false},
        {"right behind the login", false, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_received = {};
        LogCapture log;
        auto [client, connection] = connectTracked();
        ASSERT_NE(connection, nullptr);
        const QPointer<TcpConnection> alive(connection);
        if (c.loggedInFirst) {
            connection->setUserSessionId("session");
        }
        QMetaObject::Connection login;
        if (c.pingLogsIn) {
            login = QObject::connect(m_pool.get(), &TcpConnectionPool::networkMessage,
                                     [&](const client_server_protocol::NetworkMessage &message, TcpConnection *from) {
                                         if (message.type() == NetworkMessageType::PingRequest) {
                                             from->setUserSessionId("logged-in");
                                         }
                                     });
        }
        client->write(ping + large);
        if (c.closed) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, 30000));
            EXPECT_TRUE(log.contains(QtWarningMsg, QStringLiteral("announced a frame of %1 bytes before login")
                                                       .arg(large.size() - DataFrame::kHeaderSize)));
            EXPECT_EQ(m_received.types, QList<NetworkMessageType>{NetworkMessageType::PingRequest});
        } else {
            ASSERT_TRUE(QTest::qWaitFor([&] { return m_received.types.size() == 2; }, 30000));
            EXPECT_EQ(m_received.types.last(), NetworkMessageType::ServerErrorEvent);
            EXPECT_FALSE(alive.isNull());
        }
        QObject::disconnect(login);
    }
}

// A compressed message whose arguments inflate past what any connection may
// send closes the connection at once, with the reason, logged in or not; one
// at the limit is read on (a few KiB on the wire each).
TEST_F(InboundBoundsTest, ArgumentsInflatingPastTheLimitCloseTheConnection)
{
    constexpr qint64 kLimit = client_server_protocol::MessageArgsCompression::kMaxUncompressedSize;
    // A request id and a phrase, compressed, as a SearchUserRequest frame.
    const auto searchFrame = [](qsizetype phraseLength, qsizetype *argsSize) {
        ArgList args;
        args.appendInt32(9);
        args.appendString(QString(phraseLength, QLatin1Char('x')));
        const QByteArray argBytes = args.toByteArray();
        *argsSize = argBytes.size();
        QByteArray bytes(4, '\0');
        qToLittleEndian<quint16>(quint16(NetworkMessageType::NetworkMessageWithCompressedArgsDataMark), bytes.data());
        qToLittleEndian<quint16>(quint16(NetworkMessageType::SearchUserRequest), bytes.data() + 2);
        return DataFrame(bytes + client_server_protocol::MessageArgsCompression::compress(argBytes)).toByteArray();
    };
    qsizetype emptySize = 0;
    qsizetype oneCharSize = 0;
    searchFrame(0, &emptySize);
    searchFrame(1, &oneCharSize);
    const qsizetype charSize = oneCharSize - emptySize;
    qsizetype atLimitSize = 0;
    qsizetype pastLimitSize = 0;
    const QByteArray atLimit = searchFrame((kLimit - emptySize) / charSize, &atLimitSize);
    const QByteArray pastLimit = searchFrame((kLimit - emptySize) / charSize + 1, &pastLimitSize);
    // One character apart, on either side of the limit.
    ASSERT_LE(atLimitSize, kLimit);
    ASSERT_GT(pastLimitSize, kLimit);
    const struct
    {
        const char *name;
        bool loggedIn;
        QByteArray frame;
        bool closed;
    } cases[] = {
        {"past the limit", true, pastLimit, true},
        {"past the limit, before login", false, pastLimit, true},
        {"at the limit", true, atLimit, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_received = {};
        LogCapture log;
        auto [client, connection] = connectTracked();
        ASSERT_NE(connection, nullptr);
        const QPointer<TcpConnection> alive(connection);
        if (c.loggedIn) {
            connection->setUserSessionId("session");
        }
        client->write(c.frame + frameOf(PingRequest(3, 3, 3)));
        if (c.closed) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, 60000));
            EXPECT_TRUE(log.contains(QtWarningMsg,
                                     QStringLiteral("Closing a connection that sent a message whose "
                                                    "arguments of %1 bytes exceed %2")
                                         .arg(pastLimitSize)
                                         .arg(kLimit)));
            EXPECT_TRUE(m_received.types.isEmpty());
        } else {
            ASSERT_TRUE(QTest::qWaitFor([&] { return m_received.types.size() == 2; }, 60000));
            EXPECT_EQ(
                m_received.types,
                (QList<NetworkMessageType>{NetworkMessageType::SearchUserRequest, NetworkMessageType::PingRequest}));
            EXPECT_FALSE(alive.isNull());
        }
    }
}

// The queue's own rules: the bound of the connection's state, one resume per
// pause, a pause until drained that a login lifts, and a closed queue that
// frees what it held and takes nothing more.
TEST(InboundQueueTest, BoundsPausesAndClosing)
{
    InboundLimits limits;
    limits.preLoginMaxQueuedMessages = 2;
    limits.maxQueuedMessages = 3;
    limits.preLoginMaxQueuedBytes = 1000;
    InboundQueue queue(limits);
    auto message = [] { return InboundQueue::MessagePointer(new LogoutRequest(1)); };
    bool wake = false;

    ASSERT_TRUE(queue.push(message(), 10, &wake));
    EXPECT_TRUE(wake);
    EXPECT_FALSE(queue.pauseIfFull());
    ASSERT_TRUE(queue.push(message(), 10, &wake));
    EXPECT_FALSE(wake); // a turn is scheduled already
    EXPECT_TRUE(queue.pauseIfFull());

    // Logging in raises the bound: the paused worker may read on.
    EXPECT_TRUE(queue.setLoggedIn());
    EXPECT_FALSE(queue.pauseIfFull());
    ASSERT_TRUE(queue.push(message(), 2000, &wake));
    EXPECT_TRUE(queue.pauseIfFull());

    qint64 cost = 0;
    InboundQueue::MessagePointer taken = queue.take(&cost);
    ASSERT_TRUE(taken);
    EXPECT_EQ(cost, 10);
    EXPECT_EQ(queue.waitingCount(), 3); // taken, not handled yet
    EXPECT_TRUE(queue.release(cost));
    EXPECT_TRUE(queue.keepDeliveryScheduled());

    // Closing drops what is queued; later pushes are refused and freed.
    queue.close();
    EXPECT_FALSE(queue.take(&cost));
    EXPECT_FALSE(queue.push(message(), 10, &wake));
    EXPECT_FALSE(queue.keepDeliveryScheduled());

    InboundQueue drained(limits);
    EXPECT_FALSE(drained.pauseUntilDrained());
    ASSERT_TRUE(drained.push(message(), 10, &wake));
    EXPECT_TRUE(drained.pauseUntilDrained());
    taken = drained.take(&cost);
    EXPECT_TRUE(drained.release(cost));
}

// A message that counts how many of its kind are alive.
class CountedMessage : public LogoutRequest
{
public:
    explicit CountedMessage(int *alive)
        : LogoutRequest(1)
        , m_alive(alive)
    {
        ++*m_alive;
    }
    ~CountedMessage() override { --*m_alive; }

private:
    int *m_alive;
};

// Whichever way a connection's queue ends with messages still in it, closed
// by the connection's end or destroyed with the last of its two owners, the
// messages are freed; so is one pushed after the close.
TEST(InboundQueueTest, MessagesLeftInTheQueueAreFreed)
{
    int alive = 0;
    bool wake = false;
    {
        InboundQueue destroyedFull((InboundLimits()));
        ASSERT_TRUE(destroyedFull.push(InboundQueue::MessagePointer(new CountedMessage(&alive)), 10, &wake));
        ASSERT_TRUE(destroyedFull.push(InboundQueue::MessagePointer(new CountedMessage(&alive)), 10, &wake));
        EXPECT_EQ(alive, 2);
    }
    EXPECT_EQ(alive, 0);

    InboundQueue closed((InboundLimits()));
    ASSERT_TRUE(closed.push(InboundQueue::MessagePointer(new CountedMessage(&alive)), 10, &wake));
    ASSERT_TRUE(closed.push(InboundQueue::MessagePointer(new CountedMessage(&alive)), 10, &wake));
    closed.close();
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(closed.waitingCount(), 0);
    EXPECT_FALSE(closed.push(InboundQueue::MessagePointer(new CountedMessage(&alive)), 10, &wake));
    EXPECT_EQ(alive, 0);
}

// A connection deleted while decoded messages wait for the main thread (as a
// user session's end deletes its connections) hands none of them on; the
// queue frees them with the connection.
TEST_F(InboundBoundsTest, AConnectionDeletedWithMessagesWaitingHandsNoneOn)
{
    auto [client, connection] = connectTracked();
    ASSERT_NE(connection, nullptr);
    for (int i = 0; i < 3; ++i) {
        client->write(mediumFrame(i));
    }
    client->flush();
    ASSERT_TRUE(waitWithoutEvents([&] { return connection->waitingInboundMessageCount() == 3; }));
    const int receivedBefore = int(m_received.texts.size());

    delete connection;
    QTest::qWait(100);
    EXPECT_EQ(int(m_received.texts.size()), receivedBefore);
    EXPECT_EQ(m_pool->connectionCount(), 0);
}

} // namespace inbound_bounds_test
