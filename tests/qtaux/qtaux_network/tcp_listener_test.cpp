#include "qtaux/qtaux_network/tcp_listener.h"

#include "qtaux/qtaux_core/values/host_port.h"
#include "qtaux/qtaux_network/ssl_socket_logger.h"
#include "qtaux/qtaux_network/tls_server_socket.h"

#include "../qtaux_core/event_dispatcher/descriptor_exhaustion.h"
#include "log_capture.h"
#include "network_test_support.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QProcess>
#include <QtCore/QStringList>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QSslConfiguration>
#include <QtNetwork/QSslPreSharedKeyAuthenticator>
#include <QtNetwork/QSslSocket>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

constexpr int WaitMs = 30000;

// Takes every socket a listener hands out, as the server core does.
class AcceptedSockets
{
public:
    explicit AcceptedSockets(TcpListener *listener)
    {
        QObject::connect(listener, &TcpListener::newConnection, &m_context, [this](QTcpSocket *socket) {
            m_parentsWhenEmitted.append(socket->parent());
            m_onListenerThread &= socket->thread() == QThread::currentThread();
            if (auto *tlsSocket = qobject_cast<TlsServerSocket *>(socket)) {
                m_encrypted += tlsSocket->isEncrypted() ? 1 : 0;
            }
            m_sockets.emplace_back(socket);
        });
    }

    bool waitForCount(size_t count) const
    {
        return QTest::qWaitFor([&] { return m_sockets.size() >= count; }, WaitMs);
    }

    size_t count() const { return m_sockets.size(); }
    QTcpSocket *at(size_t index) const { return m_sockets.at(index).get(); }
    // The socket handed out for a client of this process (handshakes may
    // finish in any order); null when there is none.
    QTcpSocket *serverSideOf(const QTcpSocket *client) const
    {
        for (const auto &socket : m_sockets) {
            if (socket && socket->peerPort() == client->localPort())
                return socket.get();
        }
        return nullptr;
    }
    // Closes and deletes a socket, as its owner does when its client leaves.
    void remove(size_t index) { m_sockets.at(index).reset(); }
    const QList<QObject *> &parentsWhenEmitted() const { return m_parentsWhenEmitted; }
    // Handed-out TLS sockets whose handshake had completed.
    int encryptedCount() const { return m_encrypted; }
    // Whether every socket arrived living on the listener's thread.
    bool allOnListenerThread() const { return m_onListenerThread; }

private:
    QObject m_context;
    std::vector<std::unique_ptr<QTcpSocket>> m_sockets;
    QList<QObject *> m_parentsWhenEmitted;
    int m_encrypted = 0;
    bool m_onListenerThread = true;
};


class ExposedTcpListener : public TcpListener
{
public:
    using TcpListener::incomingConnection;
    using TcpListener::TcpListener;
};

const HostPort Loopback(QStringLiteral("127.0.0.1"), 0);

} // namespace

TEST(TcpListener, PlainListenerLogsAndHandsOutPlainSockets)
{
    LogCapture log;
    TcpListener listener(Loopback, QSslCertificate(), QSslKey());
    ASSERT_TRUE(listener.isListening());
    const QStringList expectedLines{
        "Starting listening on 127.0.0.1:0...",
        QStringLiteral("Successfully bound to 127.0.0.1:%1. Waiting for incoming connections.").arg(listener.serverPort()),
    };
    EXPECT_EQ(log.messages(), expectedLines);
    for (const LogCapture::Entry &entry : log.entries())
        EXPECT_EQ(entry.type, QtDebugMsg);

    AcceptedSockets accepted(&listener);
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, listener.serverPort());
    ASSERT_TRUE(accepted.waitForCount(1));
    QTcpSocket *server = accepted.at(0);
    EXPECT_EQ(qobject_cast<TlsServerSocket *>(server), nullptr);
    EXPECT_EQ(accepted.parentsWhenEmitted().first(), nullptr);
    EXPECT_EQ(server->state(), QAbstractSocket::ConnectedState);
    EXPECT_TRUE(server->openMode().testFlag(QIODevice::ReadWrite));

    ASSERT_TRUE(QTest::qWaitFor([&] { return client.state() == QAbstractSocket::ConnectedState; }, WaitMs));
    client.write("hello server");
    EXPECT_EQ(readExactly(server, 12), "hello server");
    server->write("hello client");
    EXPECT_EQ(readExactly(&client, 12), "hello client");

    // A second connection gets a socket of its own.
    QTcpSocket second;
    second.connectToHost(QHostAddress::LocalHost, listener.serverPort());
    ASSERT_TRUE(accepted.waitForCount(2));
    EXPECT_NE(accepted.at(0), accepted.at(1));
}

TEST(TcpListener, TlsListenerHandsOutEncryptedServerSockets)
{
    const SslCertificateAndKey &certificate = sharedSelfSignedCertificate();
    TcpListener listener(Loopback, certificate.certificate(), certificate.key());
    ASSERT_TRUE(listener.isListening());
    AcceptedSockets accepted(&listener);

    QSslSocket client;
    client.setPeerVerifyMode(QSslSocket::VerifyNone);
    client.connectToHostEncrypted(QStringLiteral("127.0.0.1"), listener.serverPort());
    ASSERT_TRUE(accepted.waitForCount(1));
    auto *server = qobject_cast<TlsServerSocket *>(accepted.at(0));
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(accepted.parentsWhenEmitted().first(), nullptr);

    ASSERT_TRUE(QTest::qWaitFor([&] { return client.isEncrypted() && accepted.encryptedCount() == 1; }, WaitMs));
    EXPECT_EQ(client.peerCertificate(), certificate.certificate());
    client.write("over tls");
    EXPECT_EQ(readExactly(server, 8), "over tls");
    server->write("and back");
    EXPECT_EQ(readExactly(&client, 8), "and back");
}

TEST(TcpListener, OpensslClientCompletesTheHandshake)
{
    const SslCertificateAndKey &certificate = sharedSelfSignedCertificate();
    TcpListener listener(Loopback, certificate.certificate(), certificate.key());
    ASSERT_TRUE(listener.isListening());
    AcceptedSockets accepted(&listener);

    // The tool talks to this thread's event loop, so it runs asynchronously.
    QProcess client;
    client.setProcessChannelMode(QProcess::MergedChannels);
    client.start("openssl", {"s_client", "-brief", "-connect", QStringLiteral("127.0.0.1:%1").arg(listener.serverPort())});
    ASSERT_TRUE(client.waitForStarted(WaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return accepted.encryptedCount() == 1; }, WaitMs))
        << client.readAll().toStdString();
    // End of input makes the tool close the connection and quit.
    client.closeWriteChannel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.state() == QProcess::NotRunning; }, WaitMs));
    const QString output = QString::fromUtf8(client.readAll());
    EXPECT_EQ(client.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(client.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("CONNECTION ESTABLISHED")) << output.toStdString();
    EXPECT_TRUE(output.contains("Protocol version: TLSv1.")) << output.toStdString();
}

// The server keeps working when a client speaks plain text to its TLS port or
// never starts its handshake: neither socket is handed out.
TEST(TcpListener, SocketsThatFailOrStallTheirHandshakeAreNeverHandedOut)
{
    const SslCertificateAndKey &certificate = sharedSelfSignedCertificate();
    TcpListener listener(Loopback, certificate.certificate(), certificate.key());
    AcceptedSockets accepted(&listener);

    QTcpSocket plaintext;
    plaintext.connectToHost(QHostAddress::LocalHost, listener.serverPort());
    ASSERT_TRUE(QTest::qWaitFor([&] { return plaintext.state() == QAbstractSocket::ConnectedState; }, WaitMs));
    plaintext.write("GET / HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return plaintext.state() == QAbstractSocket::UnconnectedState; }, WaitMs));

    QTcpSocket silent;
    silent.connectToHost(QHostAddress::LocalHost, listener.serverPort());
    ASSERT_TRUE(QTest::qWaitFor([&] { return silent.state() == QAbstractSocket::ConnectedState; }, WaitMs));
    QElapsedTimer silence;
    silence.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return silent.state() == QAbstractSocket::UnconnectedState; }, 30000));
    EXPECT_GE(silence.elapsed(), 9000);
    EXPECT_EQ(accepted.count(), 0u);

    // And the next, proper client is served.
    QSslSocket good;
    good.setPeerVerifyMode(QSslSocket::VerifyNone);
    good.connectToHostEncrypted(QStringLiteral("127.0.0.1"), listener.serverPort());
    EXPECT_TRUE(QTest::qWaitFor([&] { return good.isEncrypted(); }, WaitMs));
    ASSERT_TRUE(accepted.waitForCount(1));
    EXPECT_EQ(accepted.encryptedCount(), 1);
}

// Handshakes run on the listener's handshake threads; every socket comes back
// to the listener's thread, encrypted, whatever the order they finish in.
TEST(TcpListener, ManyClientsAtOnceAreAllHandedOutEncryptedOnTheListenersThread)
{
    constexpr int kClients = 64;
    const SslCertificateAndKey &certificate = sharedSelfSignedCertificate();
    TcpListener listener(Loopback, certificate.certificate(), certificate.key());
    AcceptedSockets accepted(&listener);

    std::vector<std::unique_ptr<QSslSocket>> clients;
    for (int i = 0; i < kClients; ++i) {
        auto &client = clients.emplace_back(std::make_unique<QSslSocket>());
        client->setPeerVerifyMode(QSslSocket::VerifyNone);
        client->connectToHostEncrypted(QStringLiteral("127.0.0.1"), listener.serverPort());
    }
    ASSERT_TRUE(accepted.waitForCount(kClients));
    EXPECT_EQ(accepted.encryptedCount(), kClients);
    EXPECT_TRUE(accepted.allOnListenerThread());
    for (size_t i = 0; i < accepted.count(); ++i) {
        EXPECT_EQ(accepted.parentsWhenEmitted().at(i), nullptr);
    }

    // Bytes a client sends right after its handshake are not lost on the way.
    for (auto &client : clients) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return client->isEncrypted(); }, WaitMs));
        client->write("ping");
    }
    for (size_t i = 0; i < accepted.count(); ++i) {
        EXPECT_EQ(readExactly(accepted.at(i), 4), "ping");
    }
}

namespace {

// Clients started one after another, so that the listener's handshake threads
// work on new clients' handshakes and finish older ones in the same turns, as
// in a burst on a busy server. Collects what the listener hands out.
class StreamOfTlsClients
{
public:
    StreamOfTlsClients(TcpListener *listener, int count)
    {
        QObject::connect(listener, &TcpListener::newConnection, &m_context, [this](QTcpSocket *socket) {
            m_notConnectedWhenHandedOut += socket->state() == QAbstractSocket::ConnectedState ? 0 : 1;
            m_handedOut.emplace_back(socket);
            m_handedOutPorts.insert(socket->peerPort());
            const auto started = m_startedByLocalPort.constFind(socket->peerPort());
            if (started != m_startedByLocalPort.constEnd()) {
                m_latenciesMs.append(m_clock.elapsed() - started.value());
            }
        });
        m_clock.start();
        const quint16 port = listener->serverPort();
        for (int i = 0; i < count; ++i) {
            auto &client = m_clients.emplace_back(std::make_unique<QSslSocket>());
            client->setPeerVerifyMode(QSslSocket::VerifyNone);
            // A session ticket comes only once the server has completed its handshake.
            QSslConfiguration configuration = client->sslConfiguration();
            configuration.setSslOption(QSsl::SslOptionDisableSessionPersistence, false);
            client->setSslConfiguration(configuration);
            QObject::connect(client.get(), &QSslSocket::newSessionTicketReceived, &m_context,
                             [this, raw = client.get()] { m_ticketed.insert(raw->localPort()); });
            QObject::connect(client.get(), &QAbstractSocket::connected, &m_context, [this, raw = client.get()] {
                m_startedByLocalPort.insert(raw->localPort(), m_clock.elapsed());
            });
            client->connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
            QTest::qWait(2);
        }
    }
    ~StreamOfTlsClients()
    {
        for (const QPointer<QTcpSocket> &socket : m_handedOut) {
            delete socket.data();
        }
    }

    // Every client either handed out by the listener or closed by it.
    bool waitUntilSettled()
    {
        return QTest::qWaitFor(
            [this] {
                if (m_handedOut.size() == m_clients.size()) {
                    return true;
                }
                int closed = 0;
                for (const auto &client : m_clients) {
                    closed += client->state() == QAbstractSocket::UnconnectedState ? 1 : 0;
                }
                return size_t(closed) + m_handedOut.size() >= m_clients.size();
            },
            60000);
    }
    size_t handedOutCount() const { return m_handedOut.size(); }
    int ticketedCount() const { return int(m_ticketed.size()); }
    // Clients whose handshake the server completed (it sent a session ticket)
    // that were not handed out.
    int completedButNotHandedOut() const { return int((m_ticketed - m_handedOutPorts).size()); }
    int notConnectedWhenHandedOut() const { return m_notConnectedWhenHandedOut; }
    // Handed-out sockets since destroyed or disconnected by someone else than their owner.
    int handedOutButGone() const
    {
        int gone = 0;
        for (const QPointer<QTcpSocket> &socket : m_handedOut) {
            gone += !socket || socket->state() != QAbstractSocket::ConnectedState ? 1 : 0;
        }
        return gone;
    }
    // Milliseconds from each handed-out client's TCP connection to its hand-out, ascending.
    QList<qint64> latenciesMs() const
    {
        QList<qint64> sorted = m_latenciesMs;
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    }

private:
    QObject m_context;
    QElapsedTimer m_clock;
    std::vector<std::unique_ptr<QSslSocket>> m_clients;
    QHash<quint16, qint64> m_startedByLocalPort;
    QSet<quint16> m_ticketed;
    QSet<quint16> m_handedOutPorts;
    std::vector<QPointer<QTcpSocket>> m_handedOut;
    QList<qint64> m_latenciesMs;
    int m_notConnectedWhenHandedOut = 0;
};

} // namespace

// A handshake whose time limit runs out as it completes is either closed or
// handed out, never both: a socket the listener hands out stays alive and
// connected for its new owner. The limits are set around the handshake times
// measured first, so that many handshakes end just as their limit does.
TEST(TcpListener, HandshakesEndingAsTheirLimitRunsOutAreClosedOrHandedOutNeverBoth)
{
    constexpr int kClients = 160;
    const SslCertificateAndKey &certificate = sharedSelfSignedCertificate();
    QList<qint64> latencies;
    {
        TcpListener listener(Loopback, certificate.certificate(), certificate.key());
        listener.setHandshakeTimeoutMs(WaitMs);
        StreamOfTlsClients stream(&listener, kClients);
        ASSERT_TRUE(stream.waitUntilSettled());
        ASSERT_EQ(stream.handedOutCount(), size_t(kClients));
        latencies = stream.latenciesMs();
        ASSERT_FALSE(latencies.isEmpty());
    }
    for (const double quantile : {0.25, 0.5, 0.75}) {
        const int limitMs = int(qMax<qint64>(1, latencies.at(qsizetype(quantile * double(latencies.size() - 1)))));
        SCOPED_TRACE(limitMs);
        TcpListener listener(Loopback, certificate.certificate(), certificate.key());
        listener.setHandshakeTimeoutMs(limitMs);
        StreamOfTlsClients stream(&listener, kClients);
        ASSERT_TRUE(stream.waitUntilSettled());
        // Room for a deletion that went along with a handed-out socket to strike.
        QTest::qWait(500);
        EXPECT_EQ(stream.notConnectedWhenHandedOut(), 0);
        EXPECT_EQ(stream.handedOutButGone(), 0) << "of " << stream.handedOutCount() << " handed out";
        EXPECT_EQ(stream.completedButNotHandedOut(), 0) << "of " << stream.ticketedCount() << " completed";
    }
}

namespace {

// Plain TCP clients that never start a TLS handshake.
class SilentClients
{
public:
    // From 127.0.0.1, or from another loopback address.
    void connect(quint16 port, int count, const QHostAddress &source = QHostAddress())
    {
        for (int i = 0; i < count; ++i) {
            QTcpSocket *socket = m_sockets.emplace_back(std::make_unique<QTcpSocket>()).get();
            if (!source.isNull())
                socket->bind(source);
            socket->connectToHost(QHostAddress::LocalHost, port);
        }
    }
    // Each sends the bytes and nothing more, once connected.
    void sendOnConnect(const QByteArray &bytes)
    {
        for (const auto &socket : m_sockets) {
            QTcpSocket *raw = socket.get();
            if (raw->state() == QAbstractSocket::ConnectedState)
                raw->write(bytes);
            else
                QObject::connect(raw, &QAbstractSocket::connected, raw, [raw, bytes] { raw->write(bytes); });
        }
    }
    bool waitConnected() const
    {
        return QTest::qWaitFor([this] { return countIn(QAbstractSocket::ConnectedState) == int(m_sockets.size()); },
                               WaitMs);
    }
    int countIn(QAbstractSocket::SocketState state) const
    {
        return int(std::count_if(m_sockets.cbegin(), m_sockets.cend(),
                                 [state](const auto &socket) { return socket->state() == state; }));
    }
    QTcpSocket *at(size_t index) const { return m_sockets.at(index).get(); }
    void abortAll()
    {
        for (const auto &socket : m_sockets)
            socket->abort();
    }

private:
    std::vector<std::unique_ptr<QTcpSocket>> m_sockets;
};

int openDescriptorCount()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

TlsHandshakeLimits oneHandshakeThread(int maxHandshakesPerSource, int handshakeTimeoutMs, int maxQueueWaitMs)
{
    TlsHandshakeLimits limits;
    limits.threadCount = 1;
    limits.maxHandshakesPerSource = maxHandshakesPerSource;
    limits.handshakeTimeoutMs = handshakeTimeoutMs;
    limits.maxQueueWaitMs = maxQueueWaitMs;
    return limits;
}

} // namespace

// A burst whose private key work on one thread takes longer than the
// handshake limit: all handshakes at once would run out of time together,
// a few at a time every client is served.
TEST(TcpListener, BurstLongerThanTheHandshakeLimitIsAllAccepted)
{
    constexpr int kClients = 500;
    const SslCertificateAndKey &certificate = sharedSelfSignedCertificate();
    TcpListener listener(Loopback, certificate.certificate(), certificate.key());
    listener.setHandshakeLimits(oneHandshakeThread(8, 1000, WaitMs));
    AcceptedSockets accepted(&listener);

    std::vector<std::unique_ptr<QSslSocket>> clients;
    for (int i = 0; i < kClients; ++i) {
        auto &client = clients.emplace_back(std::make_unique<QSslSocket>());
        client->setPeerVerifyMode(QSslSocket::VerifyNone);
        client->connectToHostEncrypted(QStringLiteral("127.0.0.1"), listener.serverPort());
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return accepted.count() == size_t(kClients); }, 120000))
        << accepted.count() << " of " << kClients << " accepted";
    EXPECT_EQ(accepted.encryptedCount(), kClients);
}

// Clients that connect and say nothing hold no handshake place: a TLS client
// behind a hundred times as many of them as there are places is served while
// they are all still open. They are closed once their time for a first byte
// has passed, counted from their accept.
TEST(TcpListener, SilentClientsHoldNoHandshakePlaceAndAreClosedAfterTheirLimit)
{
    constexpr int kSilent = 200;
    constexpr int kFirstBytesLimitMs = 8000;
    const SslCertificateAndKey &certificate = sharedSelfSignedCertificate();
    TcpListener listener(Loopback, certificate.certificate(), certificate.key());
    TlsHandshakeLimits limits = oneHandshakeThread(2, WaitMs, WaitMs);
    limits.firstBytesTimeoutMs = kFirstBytesLimitMs;
    listener.setHandshakeLimits(limits);
    AcceptedSockets accepted(&listener);

    QElapsedTimer clock;
    clock.start();
    SilentClients silent;
    silent.connect(listener.serverPort(), kSilent);
    ASSERT_TRUE(silent.waitConnected());
    // All of them accepted, so all in the handshake thread's hands.
    ASSERT_TRUE(QTest::qWaitFor([&] { return TcpListener::openClientConnections() >= kSilent; }, WaitMs));
    QSslSocket client;
    client.setPeerVerifyMode(QSslSocket::VerifyNone);
    client.connectToHostEncrypted(QStringLiteral("127.0.0.1"), listener.serverPort());

    ASSERT_TRUE(QTest::qWaitFor([&] { return client.isEncrypted(); }, WaitMs)) << client.errorString().toStdString();
    EXPECT_EQ(silent.countIn(QAbstractSocket::ConnectedState), kSilent);
    ASSERT_TRUE(accepted.waitForCount(1));
    EXPECT_EQ(accepted.encryptedCount(), 1);
    client.write("after the silent ones");
    EXPECT_EQ(readExactly(accepted.at(0), 21), "after the silent ones");

    EXPECT_TRUE(QTest::qWaitFor([&] { return silent.countIn(QAbstractSocket::UnconnectedState) == kSilent; }, 60000))
        << silent.countIn(QAbstractSocket::ConnectedState) << " still open";
    EXPECT_GE(clock.elapsed(), kFirstBytesLimitMs - 200);
    // The client that spoke is not among those closed.
    EXPECT_EQ(client.state(), QAbstractSocket::ConnectedState);
}

// A socket whose handshake waits for its turn, whether its client has spoken
// or not, is closed when its peer goes away, and after the queue's time cap
// when it waits too long. Each holder sends the start of a
// TLS record and no more, so its handshake holds the one place.
TEST(TcpListener, WaitingSocketsAreClosedWhenTheirPeerLeavesOrTheyWaitTooLong)
{
    const QByteArray recordStart("\x16\x03\x01\x00\x80", 5);
    const SslCertificateAndKey &certificate = sharedSelfSignedCertificate();
    for (const bool spoke : {false, true}) {
        SCOPED_TRACE(spoke ? "peer leaves after its first bytes" : "silent peer leaves");
        TcpListener listener(Loopback, certificate.certificate(), certificate.key());
        listener.setHandshakeLimits(oneHandshakeThread(1, WaitMs, WaitMs));
        SilentClients holder;
        holder.connect(listener.serverPort(), 1);
        ASSERT_TRUE(holder.waitConnected());
        holder.at(0)->write(recordStart);
        ASSERT_TRUE(QTest::qWaitFor([&] { return listener.handshakesUnderWay() == 1; }, WaitMs));
        const int before = openDescriptorCount();

        SilentClients waiting;
        waiting.connect(listener.serverPort(), 1);
        ASSERT_TRUE(waiting.waitConnected());
        ASSERT_TRUE(QTest::qWaitFor([&] { return openDescriptorCount() == before + 2; }, WaitMs));
        if (spoke) {
            waiting.at(0)->write(recordStart);
            ASSERT_TRUE(QTest::qWaitFor([&] { return listener.handshakesWaiting() == 1; }, WaitMs));
        }
        waiting.at(0)->abort();
        // Only the server's descriptor is left, and it goes long before any limit.
        EXPECT_TRUE(QTest::qWaitFor([&] { return openDescriptorCount() == before; }, 30000))
            << openDescriptorCount() - before << " descriptors left";
        EXPECT_EQ(listener.handshakesWaiting(), 0);
    }
    {
        SCOPED_TRACE("waits too long");
        constexpr int kQueueWaitMs = 1500;
        TcpListener listener(Loopback, certificate.certificate(), certificate.key());
        listener.setHandshakeLimits(oneHandshakeThread(1, WaitMs, kQueueWaitMs));
        SilentClients holder;
        holder.connect(listener.serverPort(), 1);
        ASSERT_TRUE(holder.waitConnected());
        holder.at(0)->write(recordStart);
        QTest::qWait(300);

        QElapsedTimer clock;
        clock.start();
        SilentClients waiting;
        waiting.connect(listener.serverPort(), 1);
        ASSERT_TRUE(waiting.waitConnected());
        waiting.at(0)->write(recordStart);
        ASSERT_TRUE(QTest::qWaitFor([&] { return waiting.countIn(QAbstractSocket::UnconnectedState) == 1; }, WaitMs));
        EXPECT_GE(clock.elapsed(), kQueueWaitMs - 100);
        // The handshake in progress has its own, longer limit.
        EXPECT_EQ(holder.countIn(QAbstractSocket::ConnectedState), 1);
    }
}

namespace {

// The start of a TLS record announcing more bytes than ever follow.
const QByteArray StalledRecordStart("\x16\x03\x01\x00\x80", 5);

std::unique_ptr<QSslSocket> connectEncrypted(quint16 port, const QHostAddress &source = QHostAddress())
{
    auto client = std::make_unique<QSslSocket>();
    if (!source.isNull())
        client->bind(source);
    client->setPeerVerifyMode(QSslSocket::VerifyNone);
    client->connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
    return client;
}

} // namespace

// Sockets of one address that start a handshake and stall hold that
// address's places only: a client from another address is served while they
// all stay open, and one from theirs waits its turn and is served once they
// leave.
TEST(TcpListener, StalledHandshakesOfOneAddressKeepNoOtherAddressWaiting)
{
    constexpr int kPerSource = 4;
    constexpr int kStalled = 40;
    const SslCertificateAndKey &certificate = sharedSelfSignedCertificate();
    TcpListener listener(Loopback, certificate.certificate(), certificate.key());
    TlsHandshakeLimits limits;
    limits.maxHandshakesPerSource = kPerSource;
    limits.handshakeTimeoutMs = WaitMs;
    listener.setHandshakeLimits(limits);
    AcceptedSockets accepted(&listener);

    SilentClients stalled;
    stalled.connect(listener.serverPort(), kStalled);
    stalled.sendOnConnect(StalledRecordStart);
    ASSERT_TRUE(stalled.waitConnected());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return listener.handshakesUnderWay() + listener.handshakesWaiting() == kStalled; }, WaitMs));
    EXPECT_EQ(listener.handshakesUnderWay(), kPerSource);

    const auto other = connectEncrypted(listener.serverPort(), QHostAddress(QStringLiteral("127.0.0.2")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return other->isEncrypted(); }, WaitMs)) << other->errorString().toStdString();
    ASSERT_TRUE(accepted.waitForCount(1));
    EXPECT_EQ(accepted.at(0)->peerAddress(), QHostAddress(QStringLiteral("127.0.0.2")));
    EXPECT_EQ(stalled.countIn(QAbstractSocket::ConnectedState), kStalled);

    const auto sameAddress = connectEncrypted(listener.serverPort());
    ASSERT_TRUE(QTest::qWaitFor([&] { return listener.handshakesWaiting() == kStalled - kPerSource + 1; }, WaitMs));
    EXPECT_FALSE(sameAddress->isEncrypted());
    stalled.abortAll();
    EXPECT_TRUE(QTest::qWaitFor([&] { return sameAddress->isEncrypted(); }, WaitMs))
        << sameAddress->errorString().toStdString();
    EXPECT_TRUE(accepted.waitForCount(2));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return listener.handshakesUnderWay() == 0 && listener.handshakesWaiting() == 0; }, WaitMs));
}

// A stalled handshake is closed at its time limit, and its place goes to the
// socket waiting for it.
TEST(TcpListener, StalledHandshakeIsClosedAtItsLimitAndItsPlaceGoesOn)
{
    constexpr int kHandshakeLimitMs = 1500;
    const SslCertificateAndKey &certificate = sharedSelfSignedCertificate();
    TcpListener listener(Loopback, certificate.certificate(), certificate.key());
    listener.setHandshakeLimits(oneHandshakeThread(1, kHandshakeLimitMs, WaitMs));
    AcceptedSockets accepted(&listener);

    QElapsedTimer clock;
    clock.start();
    SilentClients stalled;
    stalled.connect(listener.serverPort(), 1);
    stalled.sendOnConnect(StalledRecordStart);
    ASSERT_TRUE(QTest::qWaitFor([&] { return listener.handshakesUnderWay() == 1; }, WaitMs));
    const auto next = connectEncrypted(listener.serverPort());
    ASSERT_TRUE(QTest::qWaitFor([&] { return listener.handshakesWaiting() == 1; }, WaitMs));

    ASSERT_TRUE(QTest::qWaitFor([&] { return stalled.countIn(QAbstractSocket::UnconnectedState) == 1; }, WaitMs));
    EXPECT_GE(clock.elapsed(), kHandshakeLimitMs);
    EXPECT_TRUE(QTest::qWaitFor([&] { return next->isEncrypted(); }, WaitMs)) << next->errorString().toStdString();
    EXPECT_TRUE(accepted.waitForCount(1));
}

namespace {

struct CipherSuiteCase
{
    const char *name;
    QStringList options;
    // The suite the handshake agrees on; empty when the server must refuse.
    QString agreed;
};

} // namespace

// TLS 1.2 only with ephemeral ECDH and an AEAD cipher; TLS 1.3 as it comes.
// The RSA certificate would allow static-RSA key exchange: the server refuses
// it, and CBC and finite-field DH suites too.
TEST(TcpListener, OffersOnlyForwardSecretAeadSuites)
{
    const CipherSuiteCase cases[] = {
        {"static RSA, AES-GCM", {"-tls1_2", "-cipher", "AES128-GCM-SHA256"}, QString()},
        {"static RSA, CBC", {"-tls1_2", "-cipher", "AES256-SHA"}, QString()},
        {"ECDHE, CBC", {"-tls1_2", "-cipher", "ECDHE-RSA-AES128-SHA256"}, QString()},
        {"finite-field DHE, AES-GCM", {"-tls1_2", "-cipher", "DHE-RSA-AES256-GCM-SHA384"}, QString()},
        {"ECDHE, AES-128-GCM", {"-tls1_2", "-cipher", "ECDHE-RSA-AES128-GCM-SHA256"}, "ECDHE-RSA-AES128-GCM-SHA256"},
        {"ECDHE, AES-256-GCM", {"-tls1_2", "-cipher", "ECDHE-RSA-AES256-GCM-SHA384"}, "ECDHE-RSA-AES256-GCM-SHA384"},
        {"ECDHE, ChaCha20-Poly1305",
         {"-tls1_2", "-cipher", "ECDHE-RSA-CHACHA20-POLY1305"},
         "ECDHE-RSA-CHACHA20-POLY1305"},
        {"TLS 1.3", {"-tls1_3", "-ciphersuites", "TLS_AES_128_GCM_SHA256"}, "TLS_AES_128_GCM_SHA256"},
    };
    const SslCertificateAndKey &certificate = sharedSelfSignedCertificate();
    TcpListener listener(Loopback, certificate.certificate(), certificate.key());
    // Owns the sockets of the handshakes that succeed.
    AcceptedSockets accepted(&listener);
    for (const CipherSuiteCase &row : cases) {
        SCOPED_TRACE(row.name);
        // The tool talks to this thread's event loop, so it runs asynchronously.
        QProcess client;
        client.setProcessChannelMode(QProcess::MergedChannels);
        client.start("openssl", QStringList{"s_client", "-brief", "-connect",
                                            QStringLiteral("127.0.0.1:%1").arg(listener.serverPort())}
                                    + row.options);
        ASSERT_TRUE(client.waitForStarted(WaitMs));
        client.closeWriteChannel();
        ASSERT_TRUE(QTest::qWaitFor([&] { return client.state() == QProcess::NotRunning; }, WaitMs));
        const QString output = QString::fromUtf8(client.readAll());
        if (row.agreed.isEmpty()) {
            EXPECT_NE(client.exitCode(), 0) << output.toStdString();
            // Refused by the server, not by the tool itself.
            EXPECT_TRUE(output.contains("handshake failure")) << output.toStdString();
        } else {
            EXPECT_EQ(client.exitCode(), 0) << output.toStdString();
            EXPECT_TRUE(output.contains(QStringLiteral("Ciphersuite: %1").arg(row.agreed))) << output.toStdString();
        }
    }
}

TEST(TcpListenerDeathTest, BusyPortAtStartUpEndsTheProcess)
{
    QTcpServer blocker;
    ASSERT_TRUE(blocker.listen(QHostAddress::LocalHost, 0));
    const HostPort address(QStringLiteral("127.0.0.1"), blocker.serverPort());
    EXPECT_EXIT(TcpListener(address, QSslCertificate(), QSslKey()), testing::ExitedWithCode(255),
                "Cannot listen on 127\\.0\\.0\\.1:[0-9]+\\. Error from QTcpServer: .+");
}

TEST(TcpListener, BusyPortOnReListenIsReportedAndTheProcessGoesOn)
{
    auto blocker = std::make_unique<QTcpServer>();
    ASSERT_TRUE(blocker->listen(QHostAddress::LocalHost, 0));
    const HostPort address(QStringLiteral("127.0.0.1"), blocker->serverPort());

    {
        LogCapture log;
        TcpListener listener(address, QSslCertificate(), QSslKey(), nullptr, TcpListener::ListenFailure::Report);
        EXPECT_FALSE(listener.isListening());
        EXPECT_FALSE(listener.errorString().isEmpty());
        EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Cannot listen on %1. Error from QTcpServer: %2")
                                                    .arg(address.toHostPortString(), listener.errorString())))
            << log.messages().join('\n').toStdString();
    }

    // Once the port is free a new listener gets it.
    blocker.reset();
    const SslCertificateAndKey &certificate = sharedSelfSignedCertificate();
    TcpListener listener(address, certificate.certificate(), certificate.key(), nullptr,
                         TcpListener::ListenFailure::Report);
    EXPECT_TRUE(listener.isListening());
    EXPECT_EQ(listener.serverPort(), address.port());
}

// A host name or a malformed address would become a null QHostAddress, which
// QTcpServer takes for every interface: such a host is refused instead.
TEST(TcpListener, HostThatIsNoAddressIsRefusedNeverWidened)
{
    for (const QString &host : {QStringLiteral("localhost"), QStringLiteral("kestro.invalid"), QStringLiteral("[::1"),
                               QStringLiteral("[127.0.0.1]x")}) {
        LogCapture log;
        TcpListener listener(HostPort(host, 0), QSslCertificate(), QSslKey(), nullptr,
                             TcpListener::ListenFailure::Report);
        EXPECT_FALSE(listener.isListening()) << host.toStdString();
        EXPECT_TRUE(log.contains(QtCriticalMsg,
                                 QStringLiteral("Cannot listen on %1:0. The host is not an IP address.").arg(host)))
            << log.messages().join('\n').toStdString();
    }
}

TEST(TcpListener, AddressLiteralsListenOnThatAddressOnly)
{
    struct Case
    {
        QString host;
        QHostAddress bound;
    };
    const Case cases[] = {
        {QStringLiteral("127.0.0.1"), QHostAddress(QHostAddress::LocalHost)},
        {QStringLiteral("[::1]"), QHostAddress(QHostAddress::LocalHostIPv6)},
        {QStringLiteral("::1"), QHostAddress(QHostAddress::LocalHostIPv6)},
    };
    QTcpServer probe;
    const bool haveIpv6Loopback = probe.listen(QHostAddress::LocalHostIPv6, 0);
    probe.close();
    for (const Case &c : cases) {
        if (c.bound.protocol() == QAbstractSocket::IPv6Protocol && !haveIpv6Loopback)
            continue;
        TcpListener listener(HostPort(c.host, 0), QSslCertificate(), QSslKey(), nullptr,
                             TcpListener::ListenFailure::Report);
        ASSERT_TRUE(listener.isListening()) << c.host.toStdString();
        EXPECT_EQ(listener.serverAddress(), c.bound) << c.host.toStdString();
    }
}

TEST(TcpListener, DescriptorThatCannotBeSetIsNotHandedOut)
{
    const SslCertificateAndKey &certificate = sharedSelfSignedCertificate();
    for (bool tls : {false, true}) {
        SCOPED_TRACE(tls ? "tls" : "plain");
        ExposedTcpListener listener(Loopback, tls ? certificate.certificate() : QSslCertificate(),
                                    tls ? certificate.key() : QSslKey());
        listener.setConnectionLimits(ClientConnectionLimits::forOpenFileLimit(std::numeric_limits<int>::max()));
        QSignalSpy emitted(&listener, &TcpListener::newConnection);
        ASSERT_TRUE(emitted.isValid());
        const int openBefore = TcpListener::openClientConnections();
        // Far beyond the descriptor limit, so never open.
        const qintptr descriptor = 1000000;

        LogCapture log;
        listener.incomingConnection(descriptor);
        // The TLS socket is made on a handshake thread.
        EXPECT_TRUE(QTest::qWaitFor([&] { return log.contains(QtCriticalMsg, "Cannot set socket descriptor: 1000000."); },
                                    WaitMs))
            << log.messages().join('\n').toStdString();
        // Its descriptor counts no more as a client's once the socket, deleted
        // later, is gone; it was never handed out.
        EXPECT_TRUE(QTest::qWaitFor([&] { return TcpListener::openClientConnections() == openBefore; }, WaitMs));
        EXPECT_EQ(emitted.count(), 0);
    }
}

TEST(ClientConnectionLimits, FollowTheOpenFileLimitWithAReserve)
{
    struct Case
    {
        const char *name;
        qint64 openFileLimit;
        int reserved;
        qint64 maxConnections;
    };
    const Case cases[] = {
        {"common soft limit", 1024, 128, 896},
        {"smaller than the reserve", 100, 128, 0},
        {"a sixteenth", 20000, 1250, 18750},
        {"large, reserve capped", 1048576, 4096, 1044480},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ClientConnectionLimits limits = ClientConnectionLimits::forOpenFileLimit(c.openFileLimit);
        EXPECT_EQ(limits.reservedDescriptors, c.reserved);
        EXPECT_EQ(limits.maxConnections, c.maxConnections);
    }
}

TEST(ClientConnectionLimits, AdmitBelowBothTheConnectionCapAndTheReservedDescriptors)
{
    const ClientConnectionLimits limits = ClientConnectionLimits::forOpenFileLimit(1024);
    struct Case
    {
        const char *name;
        qint64 openConnections;
        qintptr descriptor;
        bool admitted;
    };
    const Case cases[] = {
        {"few open, low descriptor", 10, 40, true},
        {"one below the cap", 895, 40, true},
        {"at the cap", 896, 40, false},
        {"highest descriptor outside the reserve", 10, 895, true},
        {"first descriptor of the reserve", 10, 896, false},
        {"descriptor at the limit", 10, 1023, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(limits.admits(c.openConnections, c.descriptor), c.admitted);
    }
}

namespace {

ClientConnectionLimits capAt(qint64 maxConnections, int acceptRetryIntervalMs = 200)
{
    ClientConnectionLimits limits = ClientConnectionLimits::forOpenFileLimit(std::numeric_limits<int>::max());
    limits.maxConnections = maxConnections;
    limits.acceptRetryIntervalMs = acceptRetryIntervalMs;
    return limits;
}

// A client that connects over plain TCP or TLS, as the listener expects.
std::unique_ptr<QTcpSocket> connectClient(quint16 port, bool tls)
{
    if (!tls) {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QHostAddress::LocalHost, port);
        return socket;
    }
    auto socket = std::make_unique<QSslSocket>();
    socket->setPeerVerifyMode(QSslSocket::VerifyNone);
    socket->connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
    return socket;
}

bool isReady(QTcpSocket *socket)
{
    auto *tls = qobject_cast<QSslSocket *>(socket);
    return socket->state() == QAbstractSocket::ConnectedState && (!tls || tls->isEncrypted());
}

} // namespace

// Beyond the cap a connection is closed as soon as it is accepted; the
// connections open are served, the first refusal alone is logged, and once
// one closes a new client is taken again.
TEST(TcpListener, ConnectionsBeyondTheCapAreClosedAtOnce)
{
    const SslCertificateAndKey &certificate = sharedSelfSignedCertificate();
    for (bool tls : {false, true}) {
        SCOPED_TRACE(tls ? "tls" : "plain");
        TcpListener listener(Loopback, tls ? certificate.certificate() : QSslCertificate(),
                             tls ? certificate.key() : QSslKey());
        listener.setConnectionLimits(capAt(TcpListener::openClientConnections() + 2));
        AcceptedSockets accepted(&listener);
        LogCapture log;

        std::vector<std::unique_ptr<QTcpSocket>> clients;
        for (int i = 0; i < 2; ++i) {
            clients.push_back(connectClient(listener.serverPort(), tls));
        }
        ASSERT_TRUE(accepted.waitForCount(2));

        std::vector<std::unique_ptr<QTcpSocket>> refused;
        for (int i = 0; i < 3; ++i) {
            refused.push_back(connectClient(listener.serverPort(), tls));
        }
        for (auto &client : refused) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return client->state() == QAbstractSocket::UnconnectedState; }, WaitMs));
        }
        EXPECT_EQ(accepted.count(), 2u);
        EXPECT_EQ(log.count("New client connections are closed at once"), 1) << log.messages().join('\n').toStdString();

        // The open ones are served meanwhile.
        ASSERT_TRUE(QTest::qWaitFor([&] { return isReady(clients[0].get()); }, WaitMs));
        QTcpSocket *served = accepted.serverSideOf(clients[0].get());
        ASSERT_NE(served, nullptr);
        clients[0]->write("still served");
        EXPECT_EQ(readExactly(served, 12), "still served");

        // One leaves: the next client is taken.
        const int openBefore = TcpListener::openClientConnections();
        accepted.remove(accepted.at(0) == served ? 1 : 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return TcpListener::openClientConnections() == openBefore - 1; }, WaitMs));
        auto late = connectClient(listener.serverPort(), tls);
        ASSERT_TRUE(accepted.waitForCount(3));
        EXPECT_TRUE(QTest::qWaitFor([&] { return isReady(late.get()); }, WaitMs));
        EXPECT_EQ(log.count("Accepting client connections again."), 1);
    }
}

// Out of descriptors, accepting fails: the listener pauses it with one
// warning, goes on serving its clients, tries again and takes the waiting
// client once descriptors are free.
TEST(TcpListener, AcceptingPausesWhileDescriptorsRunOutAndResumes)
{
    if (!DescriptorExhaustion::isPossible()) {
        GTEST_SKIP() << "the sanitizer runtime needs descriptors of its own";
    }
    const SslCertificateAndKey &certificate = sharedSelfSignedCertificate();
    for (bool tls : {false, true}) {
        SCOPED_TRACE(tls ? "tls" : "plain");
        TcpListener listener(Loopback, tls ? certificate.certificate() : QSslCertificate(),
                             tls ? certificate.key() : QSslKey());
        listener.setConnectionLimits(capAt(std::numeric_limits<int>::max()));
        AcceptedSockets accepted(&listener);
        auto served = connectClient(listener.serverPort(), tls);
        ASSERT_TRUE(accepted.waitForCount(1));
        ASSERT_TRUE(QTest::qWaitFor([&] { return isReady(served.get()); }, WaitMs));

        LogCapture log;
        std::unique_ptr<QTcpSocket> waiting;
        {
            DescriptorExhaustion exhaustion;
            // Room for the waiting client's own socket, none for the server's.
            exhaustion.freeOne();
            waiting = connectClient(listener.serverPort(), tls);
            ASSERT_TRUE(QTest::qWaitFor([&] { return log.contains("Cannot accept client connections"); }, WaitMs))
                << log.messages().join('\n').toStdString();

            // Several retries later: still one warning, and the client
            // connected before is served.
            for (int round = 0; round < 3; ++round) {
                served->write("ping");
                EXPECT_EQ(readExactly(accepted.at(0), 4), "ping");
                accepted.at(0)->write("pong");
                EXPECT_EQ(readExactly(served.get(), 4), "pong");
                QTest::qWait(250);
            }
            EXPECT_EQ(log.count("Cannot accept client connections"), 1) << log.messages().join('\n').toStdString();
            EXPECT_EQ(accepted.count(), 1u);
        }

        ASSERT_TRUE(accepted.waitForCount(2));
        EXPECT_TRUE(QTest::qWaitFor([&] { return isReady(waiting.get()); }, WaitMs));
        EXPECT_EQ(log.count("Accepting client connections again."), 1);
        waiting->write("taken");
        EXPECT_EQ(readExactly(accepted.serverSideOf(waiting.get()), 5), "taken");
    }
}

TEST(SslSocketLogger, LogsEveryErrorAtDebugLevelAndLivesWithItsSocket)
{
    auto *socket = new QSslSocket();
    QPointer<SslSocketLogger> logger = new SslSocketLogger(socket);
    EXPECT_EQ(logger->parent(), socket);

    const QSslError selfSigned(QSslError::SelfSignedCertificate);
    const QSslError mismatch(QSslError::HostNameMismatch);
    const QSslError expired(QSslError::CertificateExpired);
    QSslPreSharedKeyAuthenticator authenticator;

    LogCapture log;
    emit socket->sslErrors({selfSigned, mismatch});
    emit socket->peerVerifyError(expired);
    emit socket->preSharedKeyAuthenticationRequired(&authenticator);

    const auto quoted = [](const QSslError &error) { return QStringLiteral("\"%1\"").arg(error.errorString()); };
    const QStringList expected{quoted(selfSigned), quoted(mismatch), quoted(expired),
                               "SslSocketLogger::onPreSharedKeyAuthenticationRequired"};
    EXPECT_EQ(log.messages(), expected);
    for (const LogCapture::Entry &entry : log.entries())
        EXPECT_EQ(entry.type, QtDebugMsg);
    EXPECT_TRUE(authenticator.identity().isEmpty());
    EXPECT_TRUE(authenticator.preSharedKey().isEmpty());

    delete socket;
    EXPECT_TRUE(logger.isNull());
}
