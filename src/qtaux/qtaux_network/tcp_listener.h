#pragma once

#include "qtaux/qtaux_network/client_connection_limits.h"
#include "qtaux/qtaux_network/tls_handshake_limits.h"

#include <QtNetwork/QSslCertificate>
#include <QtNetwork/QSslKey>
#include <QtNetwork/QTcpServer>
// Complete, so the signal's argument type is registered for queued connections.
#include <QtNetwork/QTcpSocket>

#include <memory>
#include <vector>

class HostPort;

class QSocketNotifier;
class QTimer;
class TlsServerContext;

namespace qtaux_network_impl {
class TlsHandshakeAdmission;
class TlsHandshakeThread;
}

// Listens on the server's address and hands every accepted connection to its
// owner through newConnection(QTcpSocket*): a plain QTcpSocket when the
// certificate is null, otherwise a TlsServerSocket whose handshake has
// completed. Every TLS connection takes its session from one TlsServerContext
// made with the listener. The handshakes run on a pool of threads (one per
// processor, made with the listener), so a burst of clients does not wait on
// this thread's private key operations. A socket takes a session only once its
// client's first bytes arrived, and its handshake then runs as its bytes
// arrive; unfinished handshakes are bounded per source address and in total,
// and a socket beyond a bound waits unread for its turn (TlsHandshakeLimits),
// so the stalled handshakes of one host never keep another host waiting. A
// client silent for 10 seconds after its accept, or a handshake that fails or
// is not done within 10 seconds of its start, closes its socket.
//
// Descriptors: a connection beyond ClientConnectionLimits is closed as soon
// as it is accepted, and when accepting fails (e.g. the process is out of
// descriptors) accepting pauses and is tried again a second later, while the
// connected clients are served. Each episode logs one warning, and its end
// one line. The listener takes connections off its socket itself (QTcpServer's
// accepting stays paused, so its pending-connection calls are not used).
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

    // Listens at once, with a backlog of 4,096, on the address. The host must
    // be an address literal such as 127.0.0.1, ::1 or [::1] (0.0.0.0 and ::
    // mean every interface); any other host is refused like a failed listen,
    // never widened. With ListenFailure::ExitProcess it returns only when
    // listening.
    TcpListener(const HostPort &address, const QSslCertificate &certificate, const QSslKey &key,
                QObject *parent = nullptr, ListenFailure onFailure = ListenFailure::ExitProcess);
    // Stops listening, then joins the handshake threads (sockets still in
    // their handshake are closed).
    ~TcpListener() override;

    // How handshakes are paced (a test seam; the defaults serve the server).
    // Set them before the first TLS client arrives: the handshake threads are
    // made again with them, and handshakes under way are closed. The total
    // bound, when left 0, follows the connection limits in force then.
    void setHandshakeLimits(const TlsHandshakeLimits &limits);
    const TlsHandshakeLimits &handshakeLimits() const { return m_handshakeLimits; }
    void setHandshakeTimeoutMs(int handshakeTimeoutMs);
    // TLS sockets whose handshake is under way, and those whose first bytes
    // wait for their turn (a test seam: the bounds are seen at work).
    int handshakesUnderWay() const;
    int handshakesWaiting() const;

    // The bounds on client connections (a test seam): by default those of the
    // open-file limit the process has when the listener is made.
    void setConnectionLimits(const ClientConnectionLimits &limits) { m_connectionLimits = limits; }
    const ClientConnectionLimits &connectionLimits() const { return m_connectionLimits; }
    // Descriptors of accepted client connections open now in this process,
    // over all listeners.
    static int openClientConnections();

signals:
    // One per accepted connection. The socket has no parent: the receiver
    // takes ownership of it.
    void newConnection(QTcpSocket *socket);

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    void startHandshakeThreads();
    void stopHandshakeThreads();
    // Whether the accepted descriptor may be kept; logs the first refusal of
    // an episode.
    bool admit(qintptr socketDescriptor);
    // Takes every connection waiting on the listening socket.
    void acceptPending();
    void pauseAcceptingAfter(int error);
    // A connection was taken: an episode of refusals or failures is over.
    void noteAccepted();

    // Null for a plain listener (and when the pair is unusable: every TLS
    // client is then refused).
    std::shared_ptr<const TlsServerContext> m_tlsContext;
    const bool m_tls;
    std::shared_ptr<qtaux_network_impl::TlsHandshakeAdmission> m_handshakeAdmission;
    std::vector<std::unique_ptr<qtaux_network_impl::TlsHandshakeThread>> m_handshakeThreads;
    size_t m_nextHandshakeThread = 0;
    TlsHandshakeLimits m_handshakeLimits;
    ClientConnectionLimits m_connectionLimits;
    // Watches the listening socket in place of QTcpServer; null when not
    // listening.
    QSocketNotifier *m_acceptNotifier = nullptr;
    QTimer *m_acceptRetry;
    // Set by the first refusal or accept failure of an episode, cleared by
    // the next connection taken.
    bool m_refusing = false;
    bool m_acceptFailing = false;
};
