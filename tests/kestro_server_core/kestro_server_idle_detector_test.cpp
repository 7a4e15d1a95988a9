/*
 * Tests KestroServerIdleDetector, built with a timeout in seconds and the server's connection
 * pool. It runs a GreenTimer and logs 'Quit by idle timeout' when that timer fires. A
 * binary-protocol connection that enters the pool stops the timer, and the pool's emptying starts
 * it again from zero. An HTTP client never enters the pool, so it leaves the timer running. Tests
 * observe the detector through captured log messages and its timer child.
 */
#include "server_test_support.h"

#include "client_server_protocol/session/ping_request.h"
#include "kestro_server_core/kestro_server_idle_detector.h"
#include "log_capture.h"
#include "qtaux/qtaux_core/serialization/data_frame.h"
#include "qtaux/qtaux_core/timers/green_timer.h"

#include <QtCore/QElapsedTimer>

namespace kestro_server_idle_detector_test {

class KestroServerIdleDetectorTest : public server_test::ServerFixture
{
protected:
    GreenTimer *idleTimer(KestroServerIdleDetector *detector)
    {
        // Returns the first GreenTimer directly owned by the detector, the idle timer the tests
        // inspect.
        return detector->findChild<GreenTimer *>(QString(), Qt::FindDirectChildrenOnly);
    }

    // A binary-protocol client that has reached the connection pool.
    QSslSocket *connectProtocolClient()
    {
        QSslSocket *client = connectTlsClient();
        const int before = m_server->tcpConnectionPool()->connectionCount();
        // Sends one framed ping request; the wait that follows expects the pool to count the
        // socket only after it.
        client->write(DataFrame(client_server_protocol::PingRequest(1, 1, 0).toByteArray(false)).toByteArray());
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return m_server->tcpConnectionPool()->connectionCount() == before + 1; }, 30000));
        return client;
    }
};

TEST_F(KestroServerIdleDetectorTest, QuitsAfterTheTimeoutWithoutConnections)
{
    LogCapture log;
    // No parent: the detector lives on the stack and is destroyed at the end of the test.
    KestroServerIdleDetector detector(1, m_server->tcpConnectionPool(), nullptr);
    EXPECT_TRUE(log.contains(QtDebugMsg, QStringLiteral("Idle timeout is set to 1 seconds.")));
    QElapsedTimer elapsed;
    elapsed.start();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return log.contains(QtInfoMsg, QStringLiteral("Quit by idle timeout")); }, 30000));
    // At least 900 ms for a one-second timeout, leaving slack for timer precision.
    EXPECT_GE(elapsed.elapsed(), 900);
}

TEST_F(KestroServerIdleDetectorTest, ABinaryClientStopsTheCountAndItsDepartureRestartsItFromZero)
{
    LogCapture log;
    QElapsedTimer sinceFirstStart;
    sinceFirstStart.start();
    KestroServerIdleDetector detector(4, m_server->tcpConnectionPool(), nullptr);
    ASSERT_TRUE(idleTimer(&detector)->isActive());
    QSslSocket *client = connectProtocolClient();
    // If connecting took longer than the four-second timeout, the timer may already have fired, so
    // the test stops here.
    ASSERT_FALSE(log.contains(QStringLiteral("Quit by idle timeout"))) << "the machine is too slow for this test";
    EXPECT_TRUE(log.contains(QtDebugMsg, QStringLiteral("Idle timeout canceled by incoming connection.")));
    EXPECT_FALSE(idleTimer(&detector)->isActive());
    // Well past the first start: a timer that kept counting would have fired.
    QTest::qWait(int(qMax<qint64>(1, 4500 - sinceFirstStart.elapsed())));
    EXPECT_FALSE(log.contains(QStringLiteral("Quit by idle timeout")));

    log.clear();
    client->abort();
    // Once the pool is empty the detector restarts the timer and logs the timeout again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_server->tcpConnectionPool()->connectionCount() == 0; }, 30000));
    EXPECT_TRUE(log.contains(QtDebugMsg, QStringLiteral("Idle timeout is set to 4 seconds.")));
    QElapsedTimer elapsed;
    elapsed.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.contains(QStringLiteral("Quit by idle timeout")); }, 30000));
    // At least 3800 ms after the departure shows the count began anew rather than continuing from
    // the first start.
    EXPECT_GE(elapsed.elapsed(), 3800);
}

TEST_F(KestroServerIdleDetectorTest, AWebClientDoesNotCount)
{
    KestroServerIdleDetector detector(600, m_server->tcpConnectionPool(), nullptr);
    ASSERT_TRUE(idleTimer(&detector)->isActive());
    QSslSocket *web = connectTlsClient();
    web->write("GET / HTTP/1.1\r\nHost: x\r\n\r\n");
    // The HTTP request is held in the fixture's HTTP sockets, not in the pool.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_httpSockets.isEmpty(); }, 30000));
    EXPECT_EQ(m_server->tcpConnectionPool()->connectionCount(), 0);
    EXPECT_TRUE(idleTimer(&detector)->isActive());
}

TEST_F(KestroServerIdleDetectorTest, ALongTimeoutIsComputedIn64Bits)
{
    LogCapture log;
    // 3,000,000 s in milliseconds does not fit into 32 bits.
    KestroServerIdleDetector detector(3000000, m_server->tcpConnectionPool(), nullptr);
    EXPECT_TRUE(log.contains(QtDebugMsg, QStringLiteral("Idle timeout is set to 3000000 seconds.")));
    // 3,000,000 × 1000 = 3,000,000,000 ms, above the 32-bit signed maximum of 2,147,483,647; the
    // interval must hold that exact value.
    EXPECT_EQ(idleTimer(&detector)->interval(), qint64(3000000) * 1000);
    // A short wait confirms the timer does not fire early.
    QTest::qWait(300);
    EXPECT_FALSE(log.contains(QStringLiteral("Quit by idle timeout")));
}

} // namespace kestro_server_idle_detector_test
