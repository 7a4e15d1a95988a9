// The socket type detector on real loopback connections: which first bytes go
// to the event stream, which to HTTP, when the decision is taken, and what
// becomes of connections that never decide.

#include "http_request_processor/impl/socket_type_detector.h"

#include "web_test_support.h"

#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

using http_request_processor_impl::SocketTypeDetector;

class SocketTypeDetectorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_listener.listen(QHostAddress::LocalHost, 0));
        m_client.connectToHost(QHostAddress::LocalHost, m_listener.serverPort());
        ASSERT_TRUE(QTest::qWaitFor([this] { return m_listener.hasPendingConnections(); }, 30000));
        m_accepted = m_listener.nextPendingConnection();
        m_accepted->setParent(nullptr);
    }

    void TearDown() override { delete m_accepted.data(); }

    // A fresh connection for the next case.
    void reconnect()
    {
        TearDown();
        m_client.abort();
        m_listener.close();
        m_http.clear();
        m_webSocket.clear();
        SetUp();
    }

    void send(const QByteArray &bytes)
    {
        m_client.write(bytes);
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_client.bytesToWrite() == 0; }, 30000));
    }

    QTcpServer m_listener;
    QTcpSocket m_client;
    QPointer<QTcpSocket> m_accepted;
    SocketTypeDetector m_detector{QStringLiteral("/api/v1/events"), nullptr};
    const int m_socketMetaTypeId = qRegisterMetaType<QTcpSocket *>();
    QSignalSpy m_http{&m_detector, &SocketTypeDetector::newTcpSocketConnection};
    QSignalSpy m_webSocket{&m_detector, &SocketTypeDetector::newWebSocketConnection};
};

TEST_F(SocketTypeDetectorTest, FirstLinesDecideTheSide)
{
    struct Case
    {
        QByteArray firstBytes;
        bool isWebSocket;
    };
    const Case cases[] = {
        {"GET /api/v1/events HTTP/1.1\r\nHost: x\r\n\r\n", true},
        {"GET /api/v1/events?x=1 HTTP/1.1\r\n\r\n", false},
        {"get /api/v1/events HTTP/1.1\r\n\r\n", false},
        {"POST /api/v1/events HTTP/1.1\r\n\r\n", false},
        {"GET /api/v1/eventsX HTTP/1.1\r\n\r\n", false},
        // Shorter than the prefix, yet a whole request: decided at once.
        {"GET / HTTP/1.0\r\n\r\n", false},
        {"GET /api/v1/e\r\n", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.firstBytes.toStdString());
        reconnect();
        send(c.firstBytes);
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_accepted->bytesAvailable() >= c.firstBytes.size(); }, 30000));
        m_detector.detect(m_accepted);
        // Never in the turn of the call.
        EXPECT_EQ(m_http.count() + m_webSocket.count(), 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_http.count() + m_webSocket.count() == 1; }, 30000));
        QTest::qWait(50);
        EXPECT_EQ(m_webSocket.count(), c.isWebSocket ? 1 : 0);
        EXPECT_EQ(m_http.count(), c.isWebSocket ? 0 : 1);
        // The bytes stay for the side that takes the socket.
        EXPECT_EQ(m_accepted->peek(c.firstBytes.size()), c.firstBytes);
        // Either side writes its answers without waiting for the client's acknowledgements.
        EXPECT_EQ(m_accepted->socketOption(QAbstractSocket::LowDelayOption).toInt(), 1);
    }
}

TEST_F(SocketTypeDetectorTest, EighteenBytesWaitTheNineteenthDecides)
{
    m_detector.detect(m_accepted);
    send("GET /api/v1/events");
    QTest::qWait(300);
    EXPECT_EQ(m_http.count() + m_webSocket.count(), 0);
    send(" HTTP/1.1\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_webSocket.count() == 1; }, 30000));
    // Decided once: more bytes change nothing.
    send("Host: x\r\n\r\n");
    QTest::qWait(200);
    EXPECT_EQ(m_webSocket.count(), 1);
    EXPECT_EQ(m_http.count(), 0);
}

TEST_F(SocketTypeDetectorTest, UndecidedSocketIsClosedAfterTheTimeOutOrWhenItsPeerLeaves)
{
    m_detector.detect(m_accepted);
    send("GET /api/v1/ev");
    // Generous window around the ten-second time-out.
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_accepted.isNull(); }, SocketTypeDetector::kUndecidedTimeoutMs + 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_client.state() == QAbstractSocket::UnconnectedState; }, 30000));
    EXPECT_EQ(m_http.count() + m_webSocket.count(), 0);

    reconnect();
    m_detector.detect(m_accepted);
    send("GET /api");
    m_client.disconnectFromHost();
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_accepted.isNull(); }, 30000));
    EXPECT_EQ(m_http.count() + m_webSocket.count(), 0);
}

} // namespace
