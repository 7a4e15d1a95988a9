#pragma once

#include "kestro_server_control_executor/control_protocol/network_message.h"
#include "test_certificates.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtNetwork/QSslServer>
#include <QtNetwork/QSslSocket>

#include <memory>
#include <vector>

namespace kestro_server_control_executor_test {

// A control server for the tests: a TLS listener on a free loopback port that
// speaks the control protocol in DataFrames. It records every connection
// attempt (a TLS handshake begun) and every message received, with the time
// since the peer was made, and talks to the newest encrypted connection.
// Main thread.
class ControlServerPeer : public QObject
{
    Q_OBJECT

public:
    struct Received
    {
        qint64 atMs;
        std::shared_ptr<kestro_server_control_protocol::NetworkMessage> message;
    };

    explicit ControlServerPeer(const CertificateAndKey &certificate);
    ~ControlServerPeer() override;

    quint16 port() const { return m_server.serverPort(); }
    qint64 elapsedMs() const { return m_clock.elapsed(); }

    const QList<qint64> &attemptTimesMs() const { return m_attemptTimesMs; }
    int encryptedConnectionCount() const { return m_encryptedConnectionCount; }
    const std::vector<Received> &received() const { return m_received; }
    // The received messages of one type, in order of arrival.
    std::vector<Received> received(kestro_server_control_protocol::NetworkMessageType type) const;

    // Waits on the event loop; false when the time ran out first.
    bool waitForAttempts(int count, int timeoutMs);
    bool waitForEncryptedConnections(int count, int timeoutMs);
    bool waitForMessages(kestro_server_control_protocol::NetworkMessageType type, int count, int timeoutMs);

    // Frames and writes the message to the newest connection.
    void send(const kestro_server_control_protocol::NetworkMessage &message);
    // Writes raw bytes in one frame to the newest connection.
    void sendFrame(const QByteArray &data);
    // Writes bytes as they are (several frames at once, say) to the newest connection.
    void sendBytes(const QByteArray &bytes);
    // Closes the newest connection from this side; the moment is returned.
    qint64 closeConnection();

private:
    void onPendingConnection();
    void onReadyRead(QSslSocket *socket);

    QSslServer m_server;
    QElapsedTimer m_clock;
    QList<qint64> m_attemptTimesMs;
    int m_encryptedConnectionCount = 0;
    std::vector<Received> m_received;
    QPointer<QSslSocket> m_connection;
    QByteArray m_inBuffer;
};

} // namespace kestro_server_control_executor_test
