/*
 * Stands in for the control server over TLS on a loopback port chosen by the system. It records
 * when each encryption handshake starts, counts connections whose handshake finished, and keeps
 * only the newest of them. Bytes from that connection are split into DataFrames and each frame is
 * parsed into a message, stored with its arrival time. The wait methods spin the event loop
 * through QTest::qWaitFor, so the server's signals are handled only while a test waits; send wraps
 * a message in a DataFrame.
 */
#include "control_server_peer.h"

#include "qtaux/qtaux_core/serialization/data_frame.h"

#include <QtCore/QDeadlineTimer>
#include <QtNetwork/QSslConfiguration>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace kestro_server_control_executor_test {

ControlServerPeer::ControlServerPeer(const CertificateAndKey &certificate)
{
    // Started first, so handshake times, arrival times and the time closeConnection returns are
    // all counted from the same origin.
    m_clock.start();
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(certificate.certificate);
    configuration.setPrivateKey(certificate.key);
    // The server asks the client for no certificate of its own.
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    m_server.setSslConfiguration(configuration);
    // Fires for each incoming TCP connection before the handshake ends, so attempts are counted
    // even when the handshake then fails.
    connect(&m_server, &QSslServer::startedEncryptionHandshake, this,
            [this](QSslSocket *) { m_attemptTimesMs.append(m_clock.elapsed()); });
    // QSslServer queues a connection only after its handshake has succeeded, so the count kept in
    // onPendingConnection counts encrypted connections.
    connect(&m_server, &QTcpServer::pendingConnectionAvailable, this, &ControlServerPeer::onPendingConnection);
    // EXPECT rather than ASSERT, because a constructor cannot return early from a fatal assertion.
    EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost, 0)) << m_server.errorString().toStdString();
}

ControlServerPeer::~ControlServerPeer()
{
    if (m_connection) {
        m_connection->abort();
    }
}

// Copies the matching entries in arrival order; the messages themselves are shared through their
// shared_ptr.
std::vector<ControlServerPeer::Received> ControlServerPeer::received(
    kestro_server_control_protocol::NetworkMessageType type) const
{
    std::vector<Received> result;
    for (const Received &entry : m_received) {
        if (entry.message->type() == type) {
            result.push_back(entry);
        }
    }
    return result;
}

// Returns false when the count is not reached before timeoutMs; handshake signals are handled
// while waiting.
bool ControlServerPeer::waitForAttempts(int count, int timeoutMs)
{
    return QTest::qWaitFor([&] { return m_attemptTimesMs.size() >= count; }, timeoutMs);
}

bool ControlServerPeer::waitForEncryptedConnections(int count, int timeoutMs)
{
    return QTest::qWaitFor([&] { return m_encryptedConnectionCount >= count; }, timeoutMs);
}

bool ControlServerPeer::waitForMessages(kestro_server_control_protocol::NetworkMessageType type, int count,
                                        int timeoutMs)
{
    return QTest::qWaitFor([&] { return int(received(type).size()) >= count; }, timeoutMs);
}

void ControlServerPeer::send(const kestro_server_control_protocol::NetworkMessage &message)
{
    sendFrame(message.toByteArray());
}

void ControlServerPeer::sendFrame(const QByteArray &data)
{
    sendBytes(DataFrame(data).toByteArray());
}

void ControlServerPeer::sendBytes(const QByteArray &bytes)
{
    // A fatal assertion here only returns from this helper; the calling test goes on unless it
    // checks for failure.
    ASSERT_TRUE(m_connection) << "no connection to send on";
    m_connection->write(bytes);
    m_connection->flush();
}

qint64 ControlServerPeer::closeConnection()
{
    // Taken before the disconnect is asked for, so the measured retry delay starts from this call.
    const qint64 now = m_clock.elapsed();
    if (m_connection) {
        // A graceful close; the socket deletes itself once the disconnected signal fires.
        m_connection->disconnectFromHost();
    }
    return now;
}

void ControlServerPeer::onPendingConnection()
{
    // Drains every queued connection. A newer one replaces and aborts the older, and the buffer is
    // cleared so bytes from two streams never mix.
    while (m_server.hasPendingConnections()) {
        auto *socket = qobject_cast<QSslSocket *>(m_server.nextPendingConnection());
        if (!socket) {
            continue;
        }
        ++m_encryptedConnectionCount;
        if (m_connection) {
            m_connection->abort();
        }
        m_connection = socket;
        m_inBuffer.clear();
        connect(socket, &QSslSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        // Bytes may have arrived before the readyRead connection was made, so they are read at
        // once.
        onReadyRead(socket);
    }
}

void ControlServerPeer::onReadyRead(QSslSocket *socket)
{
    // Data from a socket that has since been replaced is ignored.
    if (socket != m_connection) {
        return;
    }
    m_inBuffer.append(socket->readAll());
    for (;;) {
        // Yields a null frame when no whole frame is buffered, which ends the loop until more
        // bytes arrive.
        const DataFrame frame = DataFrame::readFrom(&m_inBuffer);
        if (frame.isNull()) {
            return;
        }
        std::shared_ptr<kestro_server_control_protocol::NetworkMessage> message =
            kestro_server_control_protocol::NetworkMessage::createFromByteArray(frame.data());
        if (!message) {
            // A non-fatal failure: the test is marked failed and the following frames are still
            // read.
            ADD_FAILURE() << "the peer received a frame that is no control message";
            continue;
        }
        m_received.push_back(Received{m_clock.elapsed(), std::move(message)});
    }
}

} // namespace kestro_server_control_executor_test
