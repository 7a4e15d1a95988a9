#pragma once

#include <QtNetwork/QSslCertificate>
#include <QtNetwork/QSslKey>
#include <QtNetwork/QTcpServer>
// Complete, so the signal's argument type is registered for queued connections.
#include <QtNetwork/QTcpSocket>

#include <memory>
#include <vector>

class HostPort;

namespace qtaux_network_impl {
class TlsHandshakeThread;
}

// Listens on the server's address and hands every accepted connection to its
// owner through newConnection(QTcpSocket*): a plain QTcpSocket when the
// certificate is null, otherwise a server-mode QSslSocket whose handshake has
// completed and which carries an SslSocketLogger child. The handshakes run on
// a pool of threads (one per processor, made on the first TLS connection), so
// a burst of clients does not wait on this thread's private key operations; a
// handshake that fails or is not done within 10 seconds closes its socket.
class TcpListener : public QTcpServer
{
    Q_OBJECT

public:
    // What a listener does when it cannot listen.
    enum class ListenFailure {
        // Log and end the process with exit code -1: the server cannot work
        // without its port, so this is the choice at start-up.
        ExitProcess,
        // Log and keep running without listening (isListening() is false,
        // errorString() says why): for a listener made again while the server
        // runs, e.g. after its certificate changed.
        Report,
    };

    // Listens at once, with a backlog of 4,096, on the address (the host must
    // be an address literal such as 0.0.0.0). With ListenFailure::ExitProcess
    // it returns only when listening.
    TcpListener(const HostPort &address, const QSslCertificate &certificate, const QSslKey &key,
                QObject *parent = nullptr, ListenFailure onFailure = ListenFailure::ExitProcess);
    // Stops listening, then joins the handshake threads (sockets still in
    // their handshake are closed).
    ~TcpListener() override;

    // The time a TLS handshake may take, 10 s unless set (a test seam). Set it
    // before the first TLS client arrives: the handshake threads take it when
    // they are made.
    void setHandshakeTimeoutMs(int handshakeTimeoutMs) { m_handshakeTimeoutMs = handshakeTimeoutMs; }

signals:
    // One per accepted connection. The socket has no parent: the receiver
    // takes ownership of it.
    void newConnection(QTcpSocket *socket);

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    QSslCertificate m_certificate;
    QSslKey m_key;
    std::vector<std::unique_ptr<qtaux_network_impl::TlsHandshakeThread>> m_handshakeThreads;
    size_t m_nextHandshakeThread = 0;
    int m_handshakeTimeoutMs;
};
