/*
 * Tests the connection pool and its socket worker threads over loopback clients from PoolFixture.
 * The tests cover binding connections to user session ids and looking them up, connections leaving
 * the pool when their clients close, and TcpConnectionList filtering and sending. They also cover
 * the worker thread pool's size, its names and how it draws a thread index. Most tests connect
 * clients first, then act on the TcpConnection objects the pool owns as children.
 */
#include "transport_test_support.h"

#include "client_server_protocol/session/ping_request.h"
#include "log_capture.h"
#include "tcp_connection/impl/tcp_socket_worker_thread.h"
#include "tcp_connection/tcp_connection_list.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QSet>

namespace tcp_connection_pool_test {

using client_server_protocol::PingRequest;

class TcpConnectionPoolTest : public transport_test::PoolFixture
{
protected:
    // Every live connection is a child of the pool, so findChildren lists exactly the connections
    // still in it, in creation order.
    QList<TcpConnection *> connections() const { return m_pool->findChildren<TcpConnection *>(); }
};

TEST_F(TcpConnectionPoolTest, BindingTextsAndNewestBindingFirst)
{
    connectClient();
    connectClient();
    connectClient();
    const QList<TcpConnection *> all = connections();
    ASSERT_EQ(all.size(), 3);
    int poolBindings = 0;
    // Connected only after the clients exist, so the count covers just the bindings made by the
    // cases below.
    QObject::connect(m_pool.get(), &TcpConnectionPool::userSessionIdSet, [&] { ++poolBindings; });

    struct Case
    {
        int connection;
        QByteArray id;
        const char *logged;
    };
    // Of these calls, only three bind: the first "session-a" on connection 0, then connections 1
    // and 2. The empty id, the repeated value and the attempted change are each refused with a
    // critical log line, which is why poolBindings ends at 3.
    const QList<Case> cases = {
        {0, "", "The userSessionId is empty."},
        {0, "session-a", nullptr},
        {0, "session-a", "The userSessionId is already set to this value."},
        {0, "session-b", "Attempt to change an already set m_userSessionId."},
        {1, "session-a", nullptr},
        {2, "session-b", nullptr},
    };
    for (const Case &c : cases) {
        LogCapture log;
        all[c.connection]->setUserSessionId(c.id);
        if (c.logged) {
            EXPECT_TRUE(log.contains(QtCriticalMsg, c.logged)) << c.logged;
        } else {
            // A binding that succeeds must log nothing critical that mentions userSessionId.
            EXPECT_FALSE(log.contains(QtCriticalMsg, "userSessionId"));
        }
    }
    EXPECT_EQ(poolBindings, 3);
    EXPECT_EQ(all[0]->userSessionId(), QByteArray("session-a"));
    // Connection 0 bound "session-a" before connection 1 did, yet connection 1 comes first: the
    // index lists the newest binding first.
    EXPECT_EQ(m_pool->connectionsByUserSessionId("session-a"), (TcpConnectionList({all[1], all[0]})));
    EXPECT_EQ(m_pool->connectionsByUserSessionId("session-b"), TcpConnectionList({all[2]}));
    EXPECT_TRUE(m_pool->connectionsByUserSessionId("none").isEmpty());
    EXPECT_EQ(m_pool->findConnectionByConnectionId(all[2]->connectionId()), all[2]);
    EXPECT_EQ(m_pool->findConnectionByConnectionId("unknown"), nullptr);
    EXPECT_NE(all[0]->connectionId(), all[1]->connectionId());

    // Destroying the newer binding leaves the older one in the index.
    delete all[1];
    EXPECT_EQ(m_pool->connectionsByUserSessionId("session-a"), TcpConnectionList({all[0]}));
    // Three connections minus the deleted one leaves two.
    EXPECT_EQ(m_pool->connectionCount(), 2);
}

TEST_F(TcpConnectionPoolTest, ClosedClientsLeaveThePoolAndTheCountIsZeroAtTheLastDestroyed)
{
    connectClient();
    connectClient();
    QList<int> countsAtDestroyed;
    QList<bool> foundWhileAboutToBeDestroyed;
    // connectionIsAboutToBeDestroyed fires while the connection can still be found by id, and
    // connectionDestroyed fires after the count has dropped. So two closing clients record counts
    // 1 and then 0.
    QObject::connect(m_pool.get(), &TcpConnectionPool::connectionIsAboutToBeDestroyed,
                     [&](TcpConnection *connection) {
                         foundWhileAboutToBeDestroyed.append(
                             m_pool->findConnectionByConnectionId(connection->connectionId()) == connection);
                     });
    QObject::connect(m_pool.get(), &TcpConnectionPool::connectionDestroyed,
                     [&] { countsAtDestroyed.append(m_pool->connectionCount()); });
    for (auto &client : m_clients) {
        client->disconnectFromHost();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return countsAtDestroyed.size() == 2; }, 30000));
    EXPECT_EQ(countsAtDestroyed, (QList<int>{1, 0}));
    EXPECT_EQ(foundWhileAboutToBeDestroyed, (QList<bool>{true, true}));
}

// The peer may send its last frame and leave while the socket travels to its
// worker's thread, before the worker listens: the frame is still read and the
// connection still leaves the pool, not only at its silence time-out.
TEST_F(TcpConnectionPoolTest, SocketThatEndedBeforeItsWorkerStartedIsReadAndLeavesThePool)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, server.serverPort());
    ASSERT_TRUE(client.waitForConnected(30000));
    ASSERT_TRUE(server.waitForNewConnection(30000));
    QTcpSocket *socket = server.nextPendingConnection();
    // A QObject with a parent cannot be moved to another thread, so the socket is detached before
    // the pool hands it to a worker.
    socket->setParent(nullptr);

    client.write(frameOf(client_server_protocol::PingRequest(7, 1, 2)));
    client.disconnectFromHost();
    // Both conditions must hold before the pool sees the socket: the peer's close has been seen,
    // and the ping is still buffered unread.
    ASSERT_TRUE(QTest::qWaitFor([&] { return socket->state() == QAbstractSocket::UnconnectedState; }, 30000));
    ASSERT_GT(socket->bytesAvailable(), 0);

    int destroyed = 0;
    QObject::connect(m_pool.get(), &TcpConnectionPool::connectionDestroyed, [&] { ++destroyed; });
    m_pool->createConnection(socket);
    ASSERT_TRUE(QTest::qWaitFor([&] { return destroyed == 1; }, 30000));
    EXPECT_EQ(m_received.types, QList<client_server_protocol::NetworkMessageType>{
                                    client_server_protocol::NetworkMessageType::PingRequest});
    EXPECT_EQ(m_pool->connectionCount(), 0);
}

TEST_F(TcpConnectionPoolTest, ListFiltersByVersionSkippingNullsAndDuplicates)
{
    connectClient();
    connectClient();
    connectClient();
    const QList<TcpConnection *> all = connections();
    all[0]->setClientProtocolVersion(21);
    all[1]->setClientProtocolVersion(5);
    // all[2] has not sent its handshake: version -1.
    all[0]->setUserSessionId("s");
    all[2]->setUserSessionId("s");

    LogCapture log;
    const TcpConnectionList list({all[0], nullptr, all[1], all[0], all[2]});
    // Bounds are inclusive. For 0..32767 the connections at versions 21 and 5 match, and for
    // 10..21 only version 21 does. The nullptr and the second all[0] are skipped, each with the
    // critical line checked below.
    EXPECT_EQ(list.allByClientProtocolVersionRange(0, 32767), TcpConnectionList({all[0], all[1]}));
    EXPECT_EQ(list.allByClientProtocolVersionRange(10, 21), TcpConnectionList({all[0]}));
    EXPECT_EQ(list.allByClientProtocolVersionRange(-1, -1), TcpConnectionList({all[2]}));
    EXPECT_TRUE(log.contains(QtCriticalMsg, "The nullptr encountered while a Connection* expected."));
    EXPECT_TRUE(log.contains(QtCriticalMsg, "Duplicate connection encountered. Ignored."));

    TcpConnectionList removed = list;
    // all[0] and all[2] are both bound to "s", so only all[1] is expected to remain.
    removed.removeAllByUserSessionId("s");
    EXPECT_EQ(removed, TcpConnectionList({all[1]}));
}

TEST_F(TcpConnectionPoolTest, SendToAllReachesOnlyHandshakenConnectionsOnce)
{
    QTcpSocket *handshaken = connectClient();
    QTcpSocket *silent = connectClient();
    TcpConnection *handshakenConnection = nullptr;
    // Keeps the first child, which belongs to the first client connected, the one named
    // handshaken.
    for (TcpConnection *connection : connections()) {
        // The order of children follows creation.
        if (!handshakenConnection) {
            handshakenConnection = connection;
        }
    }
    handshakenConnection->setClientProtocolVersion(21);
    TcpConnectionList list(connections());
    // The duplicate entry must not produce a second frame.
    list.append(handshakenConnection);
    {
        const PingRequest message(5, 6, 7);
        // The message goes out of scope before any frame is read, so delivery cannot depend on the
        // caller's object staying alive.
        list.sendToAll(message);
    }
    // Asks for up to two frames within a second; exactly one proves the duplicate was skipped. The
    // silent client keeps version -1 and receives nothing.
    const QList<QByteArray> frames = readFrames(handshaken, 2, 1000);
    EXPECT_EQ(frames.size(), 1);
    EXPECT_TRUE(readFrames(silent, 1, 500).isEmpty());
}

TEST(TcpSocketWorkerThreadTest, PoolHasOneNamedThreadPerProcessor)
{
    const QList<tcp_connection_impl::TcpSocketWorkerThread *> &threads =
        tcp_connection_impl::TcpSocketWorkerThread::threadPool();
    // When idealThreadCount reports 0 or less, the pool still has one thread.
    EXPECT_EQ(threads.size(), qMax(1, QThread::idealThreadCount()));
    for (auto *thread : threads) {
        EXPECT_TRUE(thread->isRunning());
        EXPECT_EQ(thread->objectName(), "TcpSocketWorkerThread-" + QString::number(quintptr(thread), 16));
        EXPECT_TRUE(QRegularExpression("^TcpSocketWorkerThread-[0-9a-f]+$").match(thread->objectName()).hasMatch());
    }
    // threadPool() returns the same list object on every call.
    EXPECT_EQ(&tcp_connection_impl::TcpSocketWorkerThread::threadPool(), &threads);
}

TEST(TcpSocketWorkerThreadTest, IndexIsDrawnUnderTheSmallestMaskAndRedrawnWhenOutOfRange)
{
    struct Case
    {
        int count;
        QList<quint64> draws;
        int index;
        int drawsUsed;
    };
    // The mask is the smallest all-ones value covering count - 1, and draws are redrawn while the
    // masked value is count or more. For count 12 the mask is 0xF: 0x1F gives 15, which is out of
    // range, then 0x3A gives 10. For 0x0D, 0x0C, 0x2B the values are 13 and 12, both rejected,
    // then 11. For count 1 the mask is 0, so any single draw gives 0.
    const QList<Case> cases = {
        {1, {0xFFFFFFFFFFFFFFFFull}, 0, 1},
        {2, {0xFE, 0xFF}, 0, 1},
        {12, {0x1F, 0x3A}, 10, 2},
        {12, {0x0D, 0x0C, 0x2B}, 11, 3},
        {16, {0xAF}, 15, 1},
    };
    for (const Case &c : cases) {
        int used = 0;
        const int index = tcp_connection_impl::TcpSocketWorkerThread::pickIndex(
            c.count, [&] { return c.draws.at(used++); });
        EXPECT_EQ(index, c.index) << c.count;
        EXPECT_EQ(used, c.drawsUsed) << c.count;
    }
}

} // namespace tcp_connection_pool_test
