#include "control_executor_fixture.h"

#include "kestro_server_control_executor/control_protocol/ping_request.h"

#include "log_capture.h"
#include "qstring_printer.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QMetaObject>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <QtNetwork/QSslSocket>
#include <QtTest/QTest>

namespace {

namespace protocol = kestro_server_control_protocol;
using kestro_server_control_executor_test::ControlExecutorFixture;
using kestro_server_control_executor_test::ControlServerPeer;
using kestro_server_control_executor_test::kConnectTimeoutMs;

// A new attempt comes 1 to 5 s after a failure; the windows allow for a
// loaded machine.
constexpr qint64 kEarliestRetryMs = 500;
constexpr qint64 kLatestRetryMs = 7000;

using ClientConnectionTest = ControlExecutorFixture;

// The peer closing the connection makes the socket report an error and then
// the disconnection: one new attempt follows, and the new connection is
// greeted with a ping of its own.
TEST_F(ClientConnectionTest, LostConnectionIsMadeAgainOnce)
{
    ASSERT_TRUE(connectExecutor());
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        const qint64 closedAtMs = m_peer->closeConnection();
        ASSERT_TRUE(m_peer->waitForEncryptedConnections(round + 1, kLatestRetryMs + kConnectTimeoutMs));
        const qint64 retryDelayMs = m_peer->attemptTimesMs().at(round) - closedAtMs;
        EXPECT_GE(retryDelayMs, kEarliestRetryMs);
        EXPECT_LE(retryDelayMs, kLatestRetryMs);
        ASSERT_TRUE(m_peer->waitForMessages(protocol::NetworkMessageType::PingRequest, round + 1, kConnectTimeoutMs));
    }
    // A second attempt for the same loss would come within the same window.
    QTest::qWait(int(kLatestRetryMs));
    EXPECT_EQ(m_peer->attemptTimesMs().size(), 3);
    EXPECT_EQ(m_peer->encryptedConnectionCount(), 3);
}

// An expired certificate fails the handshake, and the attempts go on.
TEST_F(ClientConnectionTest, ExpiredCertificateIsRefusedAndRetried)
{
    startPeer(kestro_server_control_executor_test::expiredSelfSigned());
    LogCapture log;
    makeExecutor()->start();
    ASSERT_TRUE(m_peer->waitForAttempts(3, 2 * kLatestRetryMs + kConnectTimeoutMs));

    const QList<qint64> &attempts = m_peer->attemptTimesMs();
    for (qsizetype i = 1; i < attempts.size(); ++i) {
        EXPECT_GE(attempts.at(i) - attempts.at(i - 1), kEarliestRetryMs) << i;
        EXPECT_LE(attempts.at(i) - attempts.at(i - 1), kLatestRetryMs + 2000) << i;
    }
    EXPECT_EQ(m_peer->encryptedConnectionCount(), 0);
    EXPECT_TRUE(m_peer->received().empty());
    EXPECT_GE(log.count(QStringLiteral("Socket Error:")), 2);
}

// Nothing listens on the port: refused connections are retried without end.
TEST_F(ClientConnectionTest, RefusedConnectionIsRetried)
{
    startPeer();
    const quint16 port = m_peer->port();
    m_peer.reset();
    LogCapture log;
    m_executor = KestroServerControlExecutor::create(m_engine, HostPort(QStringLiteral("127.0.0.1"), port),
                                                     HostPort(), nullptr);
    m_executor->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.count(QStringLiteral("Connecting to: ")) >= 3; },
                                2 * kLatestRetryMs + kConnectTimeoutMs));
    EXPECT_TRUE(log.contains(QStringLiteral("Socket Error: QAbstractSocket::ConnectionRefusedError")));
    EXPECT_TRUE(log.contains(QStringLiteral("Next connection attempt will occur in ~")));
}

// An address that cannot be used is reported once and never tried.
TEST_F(ClientConnectionTest, InvalidAddressIsNeverTried)
{
    LogCapture log;
    const HostPort addresses[] = {HostPort(QStringLiteral("127.0.0.1"), 0), HostPort(QString(), 7000), HostPort()};
    std::vector<std::unique_ptr<KestroServerControlExecutor>> executors;
    for (const HostPort &address : addresses) {
        executors.emplace_back(KestroServerControlExecutor::create(m_engine, address, HostPort(), nullptr));
        executors.back()->start();
    }
    QTest::qWait(int(kLatestRetryMs));

    EXPECT_EQ(log.count(QStringLiteral("Wrong params provided: m_serverHostPort=")), 3);
    EXPECT_TRUE(log.contains(QtCriticalMsg,
                             QStringLiteral("Wrong params provided: m_serverHostPort=HostPort[m_host=127.0.0.1, m_port=0]")));
    EXPECT_FALSE(log.contains(QStringLiteral("Connecting to:")));
    EXPECT_FALSE(log.contains(QStringLiteral("Next connection attempt")));
}

// A write that fails drops the socket and makes the connection again, like a
// loss, instead of leaving the channel dead; the new connection starts with a
// clean stream (the peer fails the test on any frame that is no message).
TEST_F(ClientConnectionTest, FailedWriteIsRecoveredByANewConnection)
{
    ASSERT_TRUE(connectExecutor());
    auto *socket = m_executor->findChild<QSslSocket *>();
    ASSERT_TRUE(socket);
    // Closes the device for writing while the socket still counts as connected.
    socket->QIODevice::close();

    LogCapture log;
    const qint64 failedAtMs = m_peer->elapsedMs();
    ASSERT_TRUE(QMetaObject::invokeMethod(m_executor, "sendPingRequestToServer"));
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("m_socket write error")));

    ASSERT_TRUE(m_peer->waitForEncryptedConnections(2, kLatestRetryMs + kConnectTimeoutMs));
    EXPECT_GE(m_peer->attemptTimesMs().at(1) - failedAtMs, kEarliestRetryMs);
    EXPECT_LE(m_peer->attemptTimesMs().at(1) - failedAtMs, kLatestRetryMs);
    ASSERT_TRUE(m_peer->waitForMessages(protocol::NetworkMessageType::PingRequest, 2, kConnectTimeoutMs));
}

// A server that accepts and then says nothing cannot stall the channel: the
// handshake is given up after 10 s and a new attempt follows.
TEST_F(ClientConnectionTest, SilentServerIsGivenUpAndTriedAgain)
{
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    QElapsedTimer clock;
    QList<qint64> acceptedAtMs;
    QObject::connect(&silent, &QTcpServer::pendingConnectionAvailable, &silent, [&] {
        while (QTcpSocket *socket = silent.nextPendingConnection()) {
            socket->setParent(&silent);
            acceptedAtMs.append(clock.elapsed());
        }
    });
    clock.start();
    m_executor = KestroServerControlExecutor::create(
        m_engine, HostPort(QStringLiteral("127.0.0.1"), silent.serverPort()), HostPort(), nullptr);
    m_executor->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return acceptedAtMs.size() >= 2; }, 10000 + kLatestRetryMs + 10000));
    const qint64 retryAfterMs = acceptedAtMs.at(1) - acceptedAtMs.at(0);
    EXPECT_GE(retryAfterMs, 10000 + kEarliestRetryMs);
    EXPECT_LE(retryAfterMs, 10000 + kLatestRetryMs + 2000);
}

} // namespace
