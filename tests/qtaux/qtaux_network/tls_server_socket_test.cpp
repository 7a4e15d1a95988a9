/*
 * Tests a TLS server socket and its context against QSslSocket clients over the loopback
 * interface. TlsTestServer wraps each accepted descriptor in a TlsServerSocket that shares one
 * process-wide context and starts server encryption at once. Each test then spins the event loop
 * through QTest::qWaitFor until client and server reach the state it checks. The cases cover
 * building a context from good and bad certificate/key pairs, payload integrity both ways,
 * read-buffer flow control, the QIODevice peek and line interface, three ways of ending a
 * connection, a peer that closes, a failed handshake and bounded decryption per event-loop turn.
 */
#include "qtaux/qtaux_network/tls_server_socket.h"

#include "qtaux/qtaux_network/tls_server_context.h"

#include "log_capture.h"
#include "network_test_support.h"
#include "system_tcp_connections.h"

#include <QtCore/QPointer>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QSslSocket>
#include <QtNetwork/QTcpServer>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Upper bound in milliseconds for every wait on a handshake, a delivery or a disconnection in
// these tests.
constexpr int TlsWaitMs = 30000;

std::shared_ptr<const TlsServerContext> sharedContext()
{
    // A function-local static, so the context is created on the first call and every server socket
    // in the process reuses it.
    static const std::shared_ptr<const TlsServerContext> context = TlsServerContext::create(
        sharedSelfSignedCertificate().certificate(), sharedSelfSignedCertificate().key());
    return context;
}

// Bytes that differ along the whole payload, so a lost, doubled or reordered
// piece shows.
QByteArray pattern(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // Byte i is (7*i + i/251) mod 256: i=1 gives 7, and i=251 gives 1758 mod 256 = 222 where plain
    // 7*i would give 221. 7*i alone repeats every 256 bytes, so a piece shifted by 256 would still
    // compare equal; the i/251 term breaks that period.
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 251) & 0xFF);
    return bytes;
}

// Accepts plain TCP connections and makes each a TlsServerSocket whose
// handshake starts at once.
class TlsTestServer : public QTcpServer
{
public:
    TlsTestServer()
    {
        // Port 0 lets the system pick a free loopback port, which clients read back through
        // serverPort().
        EXPECT_TRUE(listen(QHostAddress::LocalHost, 0));
    }

    // Returns the first accepted socket, or null if none came within TlsWaitMs. The qWaitFor
    // result is dropped because emptiness is tested again. The QPointer also yields null if that
    // socket was deleted meanwhile.
    TlsServerSocket *waitForSocket()
    {
        (void)QTest::qWaitFor([this] { return !m_sockets.empty(); }, TlsWaitMs);
        return m_sockets.empty() ? nullptr : m_sockets.front().data();
    }

    // Null when no socket arrived or its handshake did not finish in time; callers ASSERT_NE on
    // the result before using it.
    TlsServerSocket *waitForEncryptedSocket()
    {
        TlsServerSocket *socket = waitForSocket();
        if (!socket || !QTest::qWaitFor([socket] { return socket->isEncrypted(); }, TlsWaitMs))
            return nullptr;
        return socket;
    }

    // A client of this server with the given protocol, connected and encrypted.
    std::unique_ptr<QSslSocket> connectClient(QSsl::SslProtocol protocol = QSsl::SecureProtocols)
    {
        auto client = std::make_unique<QSslSocket>();
        // The shared certificate is self-signed, so the client must not verify its peer or the
        // handshake would fail.
        client->setPeerVerifyMode(QSslSocket::VerifyNone);
        client->setProtocol(protocol);
        client->connectToHostEncrypted(QStringLiteral("127.0.0.1"), serverPort());
        // On timeout the failure is only recorded and the client is still returned; the test then
        // stops at the null from waitForEncryptedSocket.
        EXPECT_TRUE(QTest::qWaitFor([&] { return client->isEncrypted(); }, TlsWaitMs))
            << client->errorString().toStdString();
        return client;
    }

protected:
    // Called by QTcpServer for each accepted connection. The socket is a Qt child of the server
    // and dies with it. The descriptor is handed over before startServerEncryption, so the
    // handshake runs on the connected socket.
    void incomingConnection(qintptr socketDescriptor) override
    {
        auto *socket = new TlsServerSocket(sharedContext(), this);
        EXPECT_TRUE(socket->setSocketDescriptor(socketDescriptor));
        m_sockets.emplace_back(socket);
        socket->startServerEncryption();
    }

private:
    // Accepted sockets in arrival order. QPointer is used because the server, not this vector,
    // owns them, and it turns null if one is deleted.
    std::vector<QPointer<TlsServerSocket>> m_sockets;
};

} // namespace

TEST(TlsServerContext, IsMadeOnlyFromAMatchingPair)
{
    const SslCertificateAndKey &pair = sharedSelfSignedCertificate();
    // A fresh EC P-256 key from the openssl tool; it belongs to no certificate, so it cannot fit
    // the shared one.
    const ProcessResult otherKey =
        runTool(QStringLiteral("openssl"),
                {"genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-256"});
    ASSERT_EQ(otherKey.exitCode, 0) << otherKey.output.toStdString();

    struct Case
    {
        const char *name;
        QSslCertificate certificate;
        QSslKey key;
        bool made;
    };
    const Case cases[] = {
        {"matching pair", pair.certificate(), pair.key(), true},
        {"no certificate", QSslCertificate(), pair.key(), false},
        {"no key", pair.certificate(), QSslKey(), false},
        {"key of another certificate", pair.certificate(), QSslKey(otherKey.output, QSsl::Ec), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A capture per case, so each case's critical message is checked on its own.
        LogCapture log;
        const auto context = TlsServerContext::create(c.certificate, c.key);
        EXPECT_EQ(context != nullptr, c.made);
        EXPECT_EQ(TlsServerContext::keyFitsCertificate(c.certificate, c.key), c.made);
        // Only a rejected pair logs the critical message; a matching pair logs nothing at that
        // level.
        EXPECT_EQ(log.contains(QtCriticalMsg, QStringLiteral("Cannot create the TLS server context")), !c.made);
    }
}

// Large payloads cross in both directions under either protocol version, and
// the server reports as written exactly the plain bytes it was given.
TEST(TlsServerSocket, CarriesLargePayloadsBothWaysAndReportsPlainBytesWritten)
{
    const struct
    {
        QSsl::SslProtocol protocol;
        const char *versionName;
    } cases[] = {{QSsl::TlsV1_2, "TLSv1.2"}, {QSsl::TlsV1_3, "TLSv1.3"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.versionName);
        // Each protocol version gets its own server and client, so no state carries over from one
        // case to the next.
        TlsTestServer server;
        const auto client = server.connectClient(c.protocol);
        TlsServerSocket *socket = server.waitForEncryptedSocket();
        ASSERT_NE(socket, nullptr);
        EXPECT_EQ(socket->protocolVersionName(), QString::fromLatin1(c.versionName));
        EXPECT_EQ(socket->peerAddress(), QHostAddress(QHostAddress::LocalHost));
        EXPECT_EQ(socket->peerPort(), client->localPort());
        EXPECT_GE(socket->socketDescriptor(), 0);

        // The extra 17 bytes keep the length off every power-of-two boundary.
        const QByteArray upload = pattern(3 * 1024 * 1024 + 17);
        client->write(upload);
        EXPECT_EQ(readExactly(socket, upload.size()), upload);

        qint64 reportedWritten = 0;
        // Connected only after the upload, so only the download writes are summed.
        QObject::connect(socket, &QIODevice::bytesWritten, [&](qint64 count) { reportedWritten += count; });
        // More than the system takes while the client reads nothing, in
        // writes of odd sizes, the largest beyond one encryption piece.
        const QByteArray download = pattern(24 * 1024 * 1024 + 5);
        // The pieces are 1, 999, 69000 and 1130000 bytes, then the remaining 24 MiB + 5 - 1200000.
        // Each write must return its whole piece size.
        const qsizetype cuts[] = {0, 1, 1000, 70000, 1200000, download.size()};
        for (size_t i = 0; i + 1 < std::size(cuts); ++i)
            EXPECT_EQ(socket->write(download.mid(cuts[i], cuts[i + 1] - cuts[i])), cuts[i + 1] - cuts[i]);
        EXPECT_GT(socket->bytesToWrite(), 0);
        // bytesWritten must come later from the event loop, never synchronously inside write().
        EXPECT_EQ(reportedWritten, 0) << "reported inside the write";
        EXPECT_EQ(readExactly(client.get(), download.size()), download);
        // The sum must equal the plain bytes given, not the larger count of encrypted record bytes
        // on the wire.
        EXPECT_TRUE(QTest::qWaitFor([&] { return reportedWritten == download.size(); }, TlsWaitMs)) << reportedWritten;
        EXPECT_EQ(socket->bytesToWrite(), 0);
    }
}

// Bytes the owner does not read stay bounded by the read buffer size (one
// decrypted record over at most); they all arrive in order once it reads.
TEST(TlsServerSocket, ReadBufferSizeHoldsTheFastPeerBack)
{
    constexpr qint64 Limit = 64 * 1024;
    TlsTestServer server;
    const auto client = server.connectClient();
    TlsServerSocket *socket = server.waitForEncryptedSocket();
    ASSERT_NE(socket, nullptr);
    socket->setReadBufferSize(Limit);

    const QByteArray upload = pattern(8 * 1024 * 1024);
    client->write(upload);
    ASSERT_TRUE(QTest::qWaitFor([&] { return socket->bytesAvailable() >= Limit; }, 30000));
    // A socket that kept reading past a full buffer would grow in this window.
    QTest::qWait(100);
    // The extra 16384 allows one decrypted TLS record, at most 16 KiB of plaintext, beyond the
    // limit.
    EXPECT_LE(socket->bytesAvailable(), Limit + 16384);
    // Unsent data still queued in the client shows the held-back reads reached the sender.
    EXPECT_GT(client->bytesToWrite() + client->encryptedBytesToWrite(), 0) << "the client was not held back";

    QByteArray received;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Checked on every poll, so the bound must hold while the owner drains the socket too.
            EXPECT_LE(socket->bytesAvailable(), Limit + 16384);
            received += socket->read(Limit);
            return received.size() >= upload.size();
        },
        TlsWaitMs));
    EXPECT_EQ(received, upload);
}

TEST(TlsServerSocket, PeeksAndReadsLinesLikeAnyDevice)
{
    TlsTestServer server;
    const auto client = server.connectClient();
    TlsServerSocket *socket = server.waitForEncryptedSocket();
    ASSERT_NE(socket, nullptr);

    const QByteArray request = "GET / HTTP/1.1\r\nHost: x\r\n\r\n";
    client->write(request);
    ASSERT_TRUE(QTest::qWaitFor([&] { return socket->bytesAvailable() == request.size(); }, TlsWaitMs));
    EXPECT_EQ(socket->peek(4), "GET ");
    // peek() leaves the bytes in place, so the count is still the full request.
    EXPECT_EQ(socket->bytesAvailable(), request.size());
    EXPECT_TRUE(socket->canReadLine());
    EXPECT_EQ(socket->readLine(), "GET / HTTP/1.1\r\n");
    EXPECT_EQ(socket->readLine(), "Host: x\r\n");
    EXPECT_EQ(socket->readLine(), "\r\n");
    EXPECT_FALSE(socket->canReadLine());
    EXPECT_EQ(socket->bytesAvailable(), 0);

    client->write("no newline yet");
    // 14 is the length of "no newline yet".
    ASSERT_TRUE(QTest::qWaitFor([&] { return socket->bytesAvailable() == 14; }, TlsWaitMs));
    EXPECT_FALSE(socket->canReadLine());
    // Drops "no " so that readAll returns the rest.
    EXPECT_EQ(socket->skip(3), 3);
    EXPECT_EQ(socket->readAll(), "newline yet");
}

TEST(TlsServerSocket, WaitForReadyReadReturnsOnceBytesAreReadable)
{
    TlsTestServer server;
    const auto client = server.connectClient();
    TlsServerSocket *socket = server.waitForEncryptedSocket();
    ASSERT_NE(socket, nullptr);

    // Nothing has been sent yet, so the 50 ms pass and the wait returns false.
    EXPECT_FALSE(socket->waitForReadyRead(50));
    client->write("ping");
    // Pushes the bytes to the system without waiting for an event-loop turn.
    client->flush();
    ASSERT_TRUE(socket->waitForReadyRead(TlsWaitMs));
    EXPECT_EQ(readExactly(socket, 4), "ping");
}

// close() and disconnectFromHost() let what was written reach the peer
// first; abort() ends the connection at once.
TEST(TlsServerSocket, EndsTheConnectionGracefullyOrAtOnce)
{
    enum class Ending { Close, DisconnectFromHost, Abort };
    const struct
    {
        const char *name;
        Ending ending;
    } cases[] = {{"close", Ending::Close}, {"disconnectFromHost", Ending::DisconnectFromHost}, {"abort", Ending::Abort}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TlsTestServer server;
        const auto client = server.connectClient();
        TlsServerSocket *socket = server.waitForEncryptedSocket();
        ASSERT_NE(socket, nullptr);
        QSignalSpy disconnected(socket, &QAbstractSocket::disconnected);

        // 4 MiB is more than loopback buffers take at once, so a graceful ending must keep sending
        // after the call returns, while abort drops part of it.
        const QByteArray last = pattern(4 * 1024 * 1024);
        socket->write(last);
        switch (c.ending) {
        case Ending::Close:
            socket->close();
            break;
        case Ending::DisconnectFromHost:
            socket->disconnectFromHost();
            break;
        case Ending::Abort:
            socket->abort();
            // abort() acts synchronously: the state and a single disconnected signal are visible
            // before any event-loop turn.
            EXPECT_EQ(socket->state(), QAbstractSocket::UnconnectedState);
            EXPECT_EQ(disconnected.count(), 1);
            break;
        }

        QByteArray received;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                received += client->readAll();
                return client->state() == QAbstractSocket::UnconnectedState;
            },
            TlsWaitMs));
        received += client->readAll();
        if (c.ending == Ending::Abort) {
            EXPECT_LT(received.size(), last.size());
        } else {
            EXPECT_EQ(received, last);
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return disconnected.count() == 1; }, TlsWaitMs));
        EXPECT_EQ(socket->state(), QAbstractSocket::UnconnectedState);
        // Encryption state is cleared once the connection has ended, however it ended.
        EXPECT_FALSE(socket->isEncrypted());
    }
}

// A peer that does not read would otherwise leave the system delivering
// what waited, for minutes after the descriptor is gone.
TEST(TlsServerSocket, AbortLeavesNothingOfTheConnectionWithTheSystem)
{
    TlsTestServer server;
    const auto client = server.connectClient();
    TlsServerSocket *socket = server.waitForEncryptedSocket();
    ASSERT_NE(socket, nullptr);

    // The client reads nothing meanwhile: no turn of the event loop.
    socket->write(pattern(4 * 1024 * 1024));
    // Counts the connections on this port with bytes in the system send queue; exactly one holds
    // unsent bytes, since the client runs no event loop to read.
    ASSERT_EQ(test_support::connectionsWithUnsentBytes(server.serverPort()), 1);
    socket->abort();
    // Checked immediately after abort(), with no wait, so nothing of the connection may linger in
    // the system.
    EXPECT_EQ(test_support::connectionsWithUnsentBytes(server.serverPort()), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return client->state() == QAbstractSocket::UnconnectedState; }, TlsWaitMs));
}

// What the client sent just before it closed is still read, then the
// connection ends on the server too.
TEST(TlsServerSocket, PeerThatClosesLeavesItsLastBytesReadable)
{
    TlsTestServer server;
    auto client = server.connectClient();
    TlsServerSocket *socket = server.waitForEncryptedSocket();
    ASSERT_NE(socket, nullptr);
    QSignalSpy disconnected(socket, &QAbstractSocket::disconnected);
    QSignalSpy readChannelFinished(socket, &QIODevice::readChannelFinished);

    client->write("last words");
    // The close follows the write at once, yet the data must still reach the server ahead of it.
    client->disconnectFromHost();
    ASSERT_TRUE(QTest::qWaitFor([&] { return disconnected.count() == 1; }, TlsWaitMs));
    // At least one, since the signal may come more than once as the connection ends.
    EXPECT_GE(readChannelFinished.count(), 1);
    EXPECT_EQ(socket->readAll(), "last words");
    // After the buffered bytes the stream is at its end, so a further read gives an empty array.
    EXPECT_EQ(socket->read(1), QByteArray());
}

// A client that speaks no TLS: the handshake fails, the failure is reported
// once and logged with the peer, and the connection ends.
TEST(TlsServerSocket, FailedHandshakeIsReportedAndEndsTheConnection)
{
    LogCapture log;
    TlsTestServer server;
    QTcpSocket plaintext;
    plaintext.connectToHost(QHostAddress::LocalHost, server.serverPort());
    TlsServerSocket *socket = server.waitForSocket();
    ASSERT_NE(socket, nullptr);
    QSignalSpy errors(socket, &QAbstractSocket::errorOccurred);
    QSignalSpy encrypted(socket, &TlsServerSocket::encrypted);
    // A write before the handshake has finished is refused with -1.
    EXPECT_EQ(socket->write("too early"), -1);

    ASSERT_TRUE(QTest::qWaitFor([&] { return plaintext.state() == QAbstractSocket::ConnectedState; }, TlsWaitMs));
    // Plain HTTP bytes where a TLS ClientHello is expected make the server's handshake fail.
    plaintext.write("GET / HTTP/1.1\r\nHost: x\r\n\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return socket->state() == QAbstractSocket::UnconnectedState; }, TlsWaitMs));
    ASSERT_GE(errors.count(), 1);
    // The first error reported must be the handshake failure.
    EXPECT_EQ(errors.first().first().value<QAbstractSocket::SocketError>(), QAbstractSocket::SslHandshakeFailedError);
    EXPECT_EQ(encrypted.count(), 0);
    EXPECT_TRUE(log.contains(QtDebugMsg, QStringLiteral("TLS connection with 127.0.0.1 closed. The TLS handshake failed:")))
        << log.messages().join('\n').toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return plaintext.state() == QAbstractSocket::UnconnectedState; }, TlsWaitMs));
}

// A peer whose bytes pile up in the system is decrypted a bounded piece per
// turn, also with no read buffer size: the thread turns to its other work in
// between, and no byte is lost or stalls in bytes the session read ahead.
TEST(TlsServerSocket, DecryptsAFloodInBoundedPiecesPerTurn)
{
    constexpr qint64 HeldBack = 64 * 1024;
    TlsTestServer server;
    const auto client = server.connectClient();
    TlsServerSocket *socket = server.waitForEncryptedSocket();
    ASSERT_NE(socket, nullptr);
    // A large receive buffer lets a lot of ciphertext pile up in the server's system while reads
    // are held back.
    socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4 * 1024 * 1024);
    socket->setReadBufferSize(HeldBack);

    const QByteArray upload = pattern(8 * 1024 * 1024);
    client->write(upload);
    // Bytes that left the client are the total minus both its plain and its encrypted queues.
    const auto clientSent = [&] { return upload.size() - client->bytesToWrite() - client->encryptedBytesToWrite(); };
    // Waits until at least 2 MiB has left the client, so a backlog waits for the server when the
    // limit is lifted.
    ASSERT_TRUE(QTest::qWaitFor([&] { return clientSent() >= 2 * 1024 * 1024; }, TlsWaitMs))
        << "only " << clientSent() << " bytes left the client";

    qint64 largestGain = 0;
    qint64 seen = socket->bytesAvailable();
    // Records the largest growth of bytesAvailable seen between two readyRead signals, so one huge
    // decryption in a single turn would show.
    QObject::connect(socket, &QIODevice::readyRead, [&] {
        largestGain = qMax(largestGain, socket->bytesAvailable() - seen);
        seen = socket->bytesAvailable();
    });
    // Removing the limit releases the whole backlog at once; only the socket's own per-turn bound
    // can keep the pieces small.
    socket->setReadBufferSize(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return socket->bytesAvailable() >= upload.size(); }, TlsWaitMs))
        << socket->bytesAvailable();
    // No single turn may have added more than 256 KiB of plaintext.
    EXPECT_LE(largestGain, 256 * 1024) << "decrypted in one go";
    EXPECT_EQ(socket->readAll(), upload);
}
