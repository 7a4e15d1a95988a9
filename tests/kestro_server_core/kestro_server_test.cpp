/*
 * Drives a running server fixture over real TLS sockets. Client bytes are framed with DataFrame,
 * and the fixture's records of decoded messages and their connections (m_messages,
 * m_messageConnections) show what reached the server. One test sends a bad frame between two good
 * ones, then answers through the same connection. Others swap the SSL certificate and check that
 * the listener comes back on the same host and port, or that the event loop ends with -1 when that
 * port was taken in between. The last ones cover a server built but never restarted, and a silent
 * connection dropped from the pool.
 */
#include "server_test_support.h"

#include "client_server_protocol/session/ping_request.h"
#include "log_capture.h"
#include "qtaux/qtaux_core/serialization/data_frame.h"

#include "qtaux/qtaux_network/tcp_listener.h"

#include <QtCore/QTimer>
#include <QtNetwork/QTcpServer>
#include <QtTest/QSignalSpy>

namespace kestro_server_test {

using client_server_protocol::PingRequest;

class KestroServerTest : public server_test::ServerFixture
{
protected:
    // Serializes a message and wraps it in a DataFrame, giving the bytes a client puts on the
    // socket for one message.
    static QByteArray frameOf(const client_server_protocol::NetworkMessage &message)
    {
        return DataFrame(message.toByteArray(false)).toByteArray();
    }
};

TEST_F(KestroServerTest, FramedMessagesReachNetworkMessageWithTheirConnection)
{
    LogCapture log;
    QSslSocket *client = connectTlsClient();
    // A well-formed frame whose payload cannot become a NetworkMessage. Sent between two good
    // frames, it shows that a bad payload is logged and skipped while the frames after it on the
    // same stream still decode.
    const QByteArray undecodable = DataFrame(QByteArray::fromHex("ff7e")).toByteArray();
    client->write(frameOf(PingRequest(1, 10, 0)) + undecodable + frameOf(PingRequest(2, 20, 0)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_messages.size() >= 2; }, 30000));
    EXPECT_EQ(m_messages, (QStringList{PingRequest(1, 10, 0).toString(), PingRequest(2, 20, 0).toString()}));
    EXPECT_TRUE(log.contains(QtCriticalMsg, "Cannot create NetworkMessage from DataFrame."));
    // Both pings came over the one TLS socket, so the pool holds a single connection and both
    // messages report that same connection.
    ASSERT_EQ(m_server->tcpConnectionPool()->connectionCount(), 1);
    TcpConnection *connection = m_messageConnections.first();
    EXPECT_EQ(m_messageConnections.last(), connection);
    EXPECT_EQ(m_server->tcpConnectionPool()->findConnectionByConnectionId(connection->connectionId()), connection);

    // And the answer goes back through the same TLS connection.
    connection->sendToClient(PingRequest(3, 30, 0));
    QByteArray buffer;
    DataFrame frame;
    // An answer can arrive in several reads, so the buffer keeps the bytes received so far and the
    // loop waits until readFrom yields a non-null frame.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            buffer += client->readAll();
            frame = DataFrame::readFrom(&buffer);
            return !frame.isNull();
        },
        30000));
    std::unique_ptr<client_server_protocol::NetworkMessage> answer(
        client_server_protocol::NetworkMessage::createFromByteArray(frame.data()));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->toString(), PingRequest(3, 30, 0).toString());
}

TEST_F(KestroServerTest, ListenerReturnsOnTheSamePortAfterACertificateChange)
{
    const HostPort before = m_server->listeningHostPort();
    ASSERT_NE(before.port(), 0);
    // The spy counts one changed signal per certificate switch; each switch must rebuild the
    // listener without moving off the original host and port.
    QSignalSpy changed(m_server->sslCertificateManager(), &SslCertificateManager::changed);
    properties()->setServerSslOptions(ServerSslOptions(true, QString::fromLatin1(server_test_certificates::kSecondCertificate),
                                                       QString::fromLatin1(server_test_certificates::kSecondKey), {}));
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(m_server->listeningHostPort().port(), before.port());
    EXPECT_EQ(m_server->listeningHostPort().host(), before.host());
    QSslSocket *client = connectTlsClient();
    EXPECT_EQ(client->peerCertificate(), server_test::secondCertificate());

    // Once more: the port stays, the first certificate is back.
    properties()->setServerSslOptions(ServerSslOptions());
    EXPECT_EQ(changed.size(), 2);
    EXPECT_EQ(m_server->listeningHostPort().port(), before.port());
    EXPECT_EQ(connectTlsClient()->peerCertificate(), server_test::firstCertificate());
}

// The port is taken in the moment between the old listener's end and the new
// one: a server no client can reach does not run on, it ends its event loop
// with exit code -1 like a start-up that cannot listen.
TEST_F(KestroServerTest, ListenerThatCannotBeMadeAgainEndsTheEventLoopWithMinusOne)
{
    const HostPort before = m_server->listeningHostPort();
    auto *listener = m_server->findChild<TcpListener *>();
    ASSERT_NE(listener, nullptr);
    // This server binds the old host and port as soon as the old listener is destroyed, so the
    // rebuild that follows finds the port taken.
    QTcpServer occupant;
    QObject::connect(listener, &QObject::destroyed, [&] {
        EXPECT_TRUE(occupant.listen(QHostAddress(before.host()), before.port())) << occupant.errorString().toStdString();
    });
    LogCapture log;
    // Queued with a zero delay so the certificate change runs inside the event loop started below,
    // which the server is expected to end.
    QTimer::singleShot(0, m_server.get(), [this] {
        properties()->setServerSslOptions(ServerSslOptions(true,
                                                           QString::fromLatin1(server_test_certificates::kSecondCertificate),
                                                           QString::fromLatin1(server_test_certificates::kSecondKey), {}));
    });
    // Ends a loop that nothing else would end.
    QTimer fallback;
    fallback.setSingleShot(true);
    // A distinct exit code, so a server that never ends the loop shows up as 1000 instead of a
    // stalled test.
    QObject::connect(&fallback, &QTimer::timeout, [] { QCoreApplication::exit(1000); });
    fallback.start(30000);

    EXPECT_EQ(QCoreApplication::exec(), -1) << log.messages().join('\n').toStdString();
    EXPECT_TRUE(occupant.isListening());
    // After the failed rebuild the server reports no listening address.
    EXPECT_TRUE(m_server->listeningHostPort().isNull());
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Cannot listen on %1").arg(before.toHostPortString())));
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("The TCP listener could not be made again on %1; the server "
                                                           "ends with exit code -1.")
                                                .arg(before.toHostPortString())))
        << log.messages().join('\n').toStdString();
}

TEST_F(KestroServerTest, NoListenerBeforeTheFirstRestart)
{
    // Built without a restart, the server already has its pool, start time, engine and settings,
    // but no listener.
    KestroServer server(KestroServerSettings(HostPort("127.0.0.1", 0), false, QString(), 1, 1), m_engine.get(),
                        nullptr);
    EXPECT_TRUE(server.listeningHostPort().isNull());
    EXPECT_NE(server.tcpConnectionPool(), nullptr);
    EXPECT_GT(server.startUtcMillis(), 0);
    EXPECT_EQ(server.engine(), m_engine.get());
    EXPECT_EQ(server.settings().webApiSessionTimeout(), 1);
}

TEST_F(KestroServerTest, SilentConnectionIsClosedAfterItsPingTimeoutAndLeavesThePool)
{
    QSslSocket *client = connectTlsClient();
    client->write(frameOf(PingRequest(1, 1, 0)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_messages.size() == 1; }, 30000));
    ASSERT_EQ(m_server->tcpConnectionPool()->connectionCount(), 1);
    QElapsedTimer silence;
    silence.start();
    // Only one ping was sent. From then on the pool must stay non-empty for at least 31 seconds
    // and be empty within 45, and afterwards the client sees its socket closed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_server->tcpConnectionPool()->connectionCount() == 0; }, 45000));
    EXPECT_GE(silence.elapsed(), 31000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return client->state() == QAbstractSocket::UnconnectedState; }, 30000));
}

} // namespace kestro_server_test
