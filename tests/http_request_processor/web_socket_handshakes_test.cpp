// The upgrade-request watch on real loopback connections: every socket that
// never reaches the WebSocket library goes, however its upgrade ends.

#include "http_request_processor/impl/websockets/web_socket_handshakes.h"
#include "web_server_kit/http_server_core/http_server.h"

#include <QtCore/QPointer>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using http_request_processor_impl::WebSocketHandshakes;

constexpr qint64 kMaxHeadBytes = 4096;
constexpr int kWaitMs = 30000;

// A server-side socket handed to a fresh watch, and its client.
class WebSocketHandshakesTest : public testing::Test
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(m_listener.listen(QHostAddress::LocalHost, 0));
        m_client.connectToHost(QHostAddress::LocalHost, m_listener.serverPort());
        ASSERT_TRUE(QTest::qWaitFor([this] { return m_listener.hasPendingConnections(); }, kWaitMs));
        QTcpSocket *accepted = m_listener.nextPendingConnection();
        // Handed over without an owner, as the listener of the program does.
        accepted->setParent(nullptr);
        m_accepted = accepted;
    }

    void TearDown() override { delete m_accepted.data(); }

    void send(const QByteArray &bytes)
    {
        m_client.write(bytes);
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_client.bytesToWrite() == 0; }, kWaitMs));
    }

    QTcpServer m_listener;
    QTcpSocket m_client;
    QPointer<QTcpSocket> m_accepted;
    const int m_socketMetaTypeId = qRegisterMetaType<QTcpSocket *>();
    std::unique_ptr<WebSocketHandshakes> m_handshakes = std::make_unique<WebSocketHandshakes>(nullptr);
};

TEST_F(WebSocketHandshakesTest, SocketsThatNeverReachTheLibraryAreDeleted)
{
    struct Case
    {
        const char *name;
        int timeoutMs;
        std::function<void(WebSocketHandshakesTest &)> end;
    };
    const Case cases[] = {
        {"part of a head, then silence past the deadline", 300,
         [](WebSocketHandshakesTest &t) { t.send("GET /api/v1/events HTTP/1.1\r\nHost: x\r\n"); }},
        {"the client leaves before its head is whole", kWaitMs,
         [](WebSocketHandshakesTest &t) {
             t.send("GET /api/v1/events HTTP/1.1\r\n");
             t.m_client.disconnectFromHost();
         }},
        {"a bad head, answered, then the client leaves", kWaitMs,
         [](WebSocketHandshakesTest &t) {
             t.send("GET /api/v1/events HTTP/1.1\r\nHost: x\r\n\r\n");
             ASSERT_TRUE(QTest::qWaitFor([&] { return t.m_client.bytesAvailable() > 0; }, kWaitMs));
             EXPECT_TRUE(t.m_client.readAll().startsWith("HTTP/1.1 400 "));
             t.m_client.disconnectFromHost();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        m_client.abort();
        m_listener.close();
        m_handshakes = std::make_unique<WebSocketHandshakes>(nullptr);
        SetUp();
        QSignalSpy complete(m_handshakes.get(), &WebSocketHandshakes::headComplete);

        m_handshakes->watch(m_accepted, kMaxHeadBytes, c.timeoutMs);
        c.end(*this);
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_accepted.isNull(); }, kWaitMs));
        EXPECT_EQ(m_handshakes->count(), 0);
        EXPECT_EQ(complete.count(), 0);
    }
}

// A refused socket lingers for its client to read the answer; shutting down
// meanwhile takes it along.
TEST_F(WebSocketHandshakesTest, ARefusedSocketGoesWithTheWatch)
{
    m_handshakes->watch(m_accepted, kMaxHeadBytes, kWaitMs);
    send("GET /api/v1/events HTTP/1.1\r\nHost: x\r\n\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_client.bytesAvailable() > 0; }, kWaitMs));
    ASSERT_FALSE(m_accepted.isNull());
    m_handshakes.reset();
    EXPECT_TRUE(m_accepted.isNull());
}

// Refused sockets linger within the HTTP server's bounds: past them, one is
// answered and closed at once; one that goes gives its place back.
TEST_F(WebSocketHandshakesTest, RefusedSocketsLingerWithinTheServersBounds)
{
    HttpServer bound(nullptr);
    HttpLimits limits = bound.limits();
    limits.maxLingeringClosesPerClient = 1;
    bound.setLimits(limits);
    m_handshakes->setLingerBound(&bound);
    const QHostAddress client(QHostAddress::LocalHost);

    // Each refused socket: the accepted end, watched, and its client, which
    // reads the answer and stays (a plain descriptor: it keeps its side open
    // after the server's end of sending).
    std::vector<int> clients;
    const auto refused = [&] {
        const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
        EXPECT_GE(socket, 0);
        clients.push_back(socket);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(m_listener.serverPort());
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::connect(socket, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
        EXPECT_EQ(::fcntl(socket, F_SETFL, ::fcntl(socket, F_GETFL) | O_NONBLOCK), 0);
        EXPECT_TRUE(QTest::qWaitFor([this] { return m_listener.hasPendingConnections(); }, kWaitMs));
        QPointer<QTcpSocket> accepted = m_listener.nextPendingConnection();
        accepted->setParent(nullptr);
        m_handshakes->watch(accepted, kMaxHeadBytes, kWaitMs);
        const QByteArray head = "GET /api/v1/events HTTP/1.1\r\nHost: x\r\n\r\n";
        EXPECT_EQ(::send(socket, head.constData(), size_t(head.size()), MSG_NOSIGNAL), head.size());
        QByteArray received;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                char buffer[4096];
                ssize_t count;
                while ((count = ::recv(socket, buffer, sizeof(buffer), 0)) > 0)
                    received.append(buffer, count);
                return received.contains("\r\n\r\n");
            },
            kWaitMs));
        EXPECT_TRUE(received.startsWith("HTTP/1.1 400 ")) << received.toStdString();
        return accepted;
    };

    const QPointer<QTcpSocket> lingering = refused();
    EXPECT_EQ(bound.lingeringCloseCount(client), 1);
    const QPointer<QTcpSocket> closedAtOnce = refused();
    EXPECT_TRUE(QTest::qWaitFor([&] { return closedAtOnce.isNull(); }, kWaitMs));
    EXPECT_FALSE(lingering.isNull());
    EXPECT_EQ(bound.lingeringCloseCount(), 1);

    // The lingering one's client leaves: the next refused socket lingers.
    ::close(clients.front());
    EXPECT_TRUE(QTest::qWaitFor([&] { return lingering.isNull(); }, kWaitMs));
    EXPECT_EQ(bound.lingeringCloseCount(), 0);
    const QPointer<QTcpSocket> next = refused();
    EXPECT_EQ(bound.lingeringCloseCount(client), 1);
    m_handshakes.reset();
    EXPECT_TRUE(next.isNull());
    EXPECT_EQ(bound.lingeringCloseCount(), 0);
    for (std::size_t i = 1; i < clients.size(); ++i)
        ::close(clients.at(i));
}

} // namespace
