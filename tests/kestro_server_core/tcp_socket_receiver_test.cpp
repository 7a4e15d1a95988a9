#include "server_test_support.h"

#include "client_server_protocol/session/ping_request.h"
#include "kestro_server_core/tcp_socket_receiver.h"
#include "qtaux/qtaux_core/serialization/data_frame.h"

#include <QtCore/QElapsedTimer>

#include <limits>
#include <memory>

namespace tcp_socket_receiver_test {

TEST(TcpSocketReceiverSignatureTest, OnlyTheDataFrameSignatureIsTheBinaryProtocol)
{
    struct Case
    {
        QByteArray head;
        bool isFrame;
    };
    // Whatever is not a frame goes to the web front, which answers what is not HTTP either.
    const QList<Case> cases = {
        {"XPDEVDF:", true},  {"XPDEVDF:\x10\0", true}, {"GET / HT", false}, {"get / HT", false},
        {"FETCH / ", false}, {"\r\nGET /", false},     {"PRI * HT", false}, {"XPDEVDX:", false},
        {"\x16\x03\x01", false}, {"", false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(TcpSocketReceiver::startsWithDataFrame(c.head), c.isFrame) << c.head.toStdString();
    }
    // Only the start of the signature is worth waiting for.
    for (const QByteArray &head : {QByteArray("X"), QByteArray("XPDE"), QByteArray("XPDEVDF")})
        EXPECT_TRUE(TcpSocketReceiver::mayStillBeDataFrame(head)) << head.toStdString();
    for (const QByteArray &head : {QByteArray("XPDEVDF:"), QByteArray("XPX"), QByteArray("G"), QByteArray("x")})
        EXPECT_FALSE(TcpSocketReceiver::mayStillBeDataFrame(head)) << head.toStdString();
}

class TcpSocketReceiverTest : public server_test::ServerFixture
{
};

TEST_F(TcpSocketReceiverTest, FirstBytesDecideBetweenHttpAndTheConnectionPool)
{
    struct Case
    {
        const char *name;
        QByteArray firstWrite;
        // Sent in a later TLS record, after the receiver has looked at the first.
        QByteArray laterWrite;
        bool isHttp;
    };
    const QByteArray frame = DataFrame(client_server_protocol::PingRequest(1, 2, 3).toByteArray(false)).toByteArray();
    const QList<Case> cases = {
        {"request line", "GET / HTTP/1.1\r\nHost: x\r\n\r\n", {}, true},
        {"OPTIONS", "OPTIONS * HTTP/1.1\r\n\r\n", {}, true},
        {"lower case", "get / HTTP/1.1\r\n\r\n", {}, true},
        {"neither", "\x16\x03\x01\0\0", {}, true},
        {"signature split over records", frame.left(4), frame.mid(4), false},
        {"signature start then other bytes", "XPDE", "X", true},
        {"frame", frame, {}, false},
    };
    int expectedConnections = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype httpBefore = m_httpSockets.size();
        QSslSocket *client = connectTlsClient();
        client->write(c.firstWrite);
        if (!c.laterWrite.isEmpty()) {
            // Past the receiver's first look and its one-second check.
            QTest::qWait(1300);
            EXPECT_EQ(m_httpSockets.size(), httpBefore);
            EXPECT_EQ(m_server->tcpConnectionPool()->connectionCount(), expectedConnections);
            client->write(c.laterWrite);
        }
        const QByteArray sent = c.firstWrite + c.laterWrite;
        if (c.isHttp) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return m_httpSockets.size() > httpBefore; }, 30000));
            // The new owner still reads the bytes that decided.
            QTcpSocket *socket = m_httpSockets.last();
            QByteArray read;
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    read += socket->readAll();
                    return read.size() >= sent.size();
                },
                30000));
            EXPECT_EQ(read, sent);
        } else {
            ++expectedConnections;
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return m_server->tcpConnectionPool()->connectionCount() == expectedConnections; }, 30000));
            EXPECT_EQ(m_httpSockets.size(), httpBefore);
        }
    }
    // The frames' bytes were read by their connections' workers.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_messages.size() == 2; }, 30000));
}

// A request line sent one byte per TLS record still reaches the web front whole.
TEST_F(TcpSocketReceiverTest, RequestSentOneBytePerRecordIsHttp)
{
    const QByteArray request = "GET /one/byte HTTP/1.1\r\n\r\n";
    QSslSocket *client = connectTlsClient();
    for (const char byte : request) {
        client->write(&byte, 1);
        client->flush();
        QTest::qWait(5);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_httpSockets.isEmpty(); }, 30000));
    QTcpSocket *socket = m_httpSockets.last();
    QByteArray read;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            read += socket->readAll();
            return read.size() >= request.size();
        },
        30000));
    EXPECT_EQ(read, request);
    EXPECT_EQ(m_server->tcpConnectionPool()->connectionCount(), 0);
}

// A client that writes as soon as its handshake is done: its first frame may
// be decrypted with the handshake's last message, before the socket reaches
// its receiver, and no further bytes come to announce it. It is still taken
// at once, not at the next second's check.
TEST_F(TcpSocketReceiverTest, FirstBytesDecryptedWithTheHandshakeAreTakenAtOnce)
{
    // Left to that check, every attempt waits about a second; the quickest
    // of a few tells, whatever the load.
    qint64 quickest = std::numeric_limits<qint64>::max();
    for (int attempt = 0; attempt < 5; ++attempt) {
        SCOPED_TRACE(attempt);
        auto client = std::make_unique<QSslSocket>();
        client->setPeerVerifyMode(QSslSocket::VerifyNone);
        QElapsedTimer sinceWrite;
        QObject::connect(client.get(), &QSslSocket::encrypted, [&] {
            client->write(DataFrame(client_server_protocol::PingRequest(1, 2, 3).toByteArray(false)).toByteArray());
            sinceWrite.start();
        });
        client->connectToHostEncrypted("127.0.0.1", port());
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_server->tcpConnectionPool()->connectionCount() == 1; }, 30000));
        quickest = qMin(quickest, sinceWrite.elapsed());
        client.reset();
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_server->tcpConnectionPool()->connectionCount() == 0; }, 30000));
    }
    EXPECT_LT(quickest, 900);
}

// A client that never says anything, and one that never completes its TLS
// handshake, are both given up after 10 s; neither reaches the pool.
TEST_F(TcpSocketReceiverTest, SilentSocketsAreClosedAfterTenSeconds)
{
    QSslSocket *silentTls = connectTlsClient();
    QTcpSocket *stuckInHandshake = connectPlainClient();
    QElapsedTimer elapsed;
    elapsed.start();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return silentTls->state() == QAbstractSocket::UnconnectedState
                && stuckInHandshake->state() == QAbstractSocket::UnconnectedState;
        },
        30000));
    EXPECT_GE(elapsed.elapsed(), 9000);
    EXPECT_EQ(m_server->tcpConnectionPool()->connectionCount(), 0);
    EXPECT_TRUE(m_httpSockets.isEmpty());
}

} // namespace tcp_socket_receiver_test
