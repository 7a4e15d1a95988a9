/*
 * Runs a listening TCP socket whose connections are taken by its own QSocketNotifier and accept4
 * loop instead of QTcpServer's, so errors such as running out of descriptors pause accepting on a
 * timer instead of spinning. Each accepted descriptor passes admit() against the
 * ClientConnectionLimits; refused ones are closed at once. Kept ones are counted in
 * ClientDescriptorCount and then either wrapped in a QTcpSocket and emitted, or, with TLS, handed
 * round-robin to a pool of handshake threads that share one admission object and one TLS context.
 * The flags m_refusing and m_acceptFailing make each episode log once, and noteAccepted ends it.
 */
#include "qtaux/qtaux_network/tcp_listener.h"

#include "qtaux/qtaux_core/values/host_port.h"
#include "qtaux/qtaux_network/impl/client_descriptor_count.h"
#include "qtaux/qtaux_network/impl/tls_handshake_admission.h"
#include "qtaux/qtaux_network/impl/tls_handshake_thread.h"
#include "qtaux/qtaux_network/tls_server_context.h"

#include <QtCore/QDebug>
#include <QtCore/QPointer>
#include <QtCore/QSocketNotifier>
#include <QtNetwork/QHostAddress>
#include <QtCore/QThread>
#include <QtCore/QTimer>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

// m_tls follows only whether the certificate is null, not whether the context could be made, so a
// certificate with an unusable key still routes clients to the handshake threads with a null
// context.
TcpListener::TcpListener(const HostPort &address, const QSslCertificate &certificate, const QSslKey &key,
                         QObject *parent, ListenFailure onFailure)
    : QTcpServer(parent)
    , m_tlsContext(certificate.isNull() ? nullptr : TlsServerContext::create(certificate, key))
    , m_tls(!certificate.isNull())
    , m_connectionLimits(ClientConnectionLimits::forThisProcess())
    , m_acceptRetry(new QTimer(this))
{
    m_acceptRetry->setSingleShot(true);
    // m_acceptNotifier is null until listening succeeds and again once the destructor has run, so
    // the check keeps a late timeout from touching it.
    connect(m_acceptRetry, &QTimer::timeout, this, [this] {
        if (m_acceptNotifier)
            m_acceptNotifier->setEnabled(true);
    });

    const QString hostPort = address.toHostPortString();
    qDebug().noquote() << QStringLiteral("Starting listening on %1...").arg(hostPort);

    // Room for thousands of clients reconnecting at once (the kernel caps it
    // at net.core.somaxconn).
    setListenBacklogSize(4096);
    // A host that is no address literal would make a null address, which
    // QTcpServer takes for "every interface": it is refused instead.
    QString host = address.host();
    // Strips one pair of brackets so an IPv6 literal written for a URL parses: "[::1]" becomes
    // "::1", and "::1" passes unchanged.
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    const QHostAddress hostAddress(host);
    // With Report the constructor returns with no notifier and no handshake threads, so nothing is
    // ever accepted by this object.
    if (hostAddress.isNull()) {
        qCritical().noquote() << QStringLiteral("Cannot listen on %1. The host is not an IP address.").arg(hostPort);
        if (onFailure == ListenFailure::ExitProcess)
            std::exit(-1);
        return;
    }
    // Binds and listens with the backlog set above; a port of 0 lets the system pick one, which
    // serverPort() then logs.
    if (listen(hostAddress, address.port())) {
        qDebug().noquote() << QStringLiteral("Successfully bound to %1:%2. Waiting for incoming connections.")
                                  .arg(serverAddress().toString())
                                  .arg(serverPort());
        // QTcpServer's own accepting spins on EMFILE (Qt 6.4 takes it for a
        // temporary error), so this listener accepts by itself.
        pauseAccepting();
        // Watches the same descriptor QTcpServer listens on; it turns readable whenever a
        // connection waits in the backlog.
        m_acceptNotifier = new QSocketNotifier(socketDescriptor(), QSocketNotifier::Read, this);
        connect(m_acceptNotifier, &QSocketNotifier::activated, this, &TcpListener::acceptPending);
        // The threads exist before the first client, so their descriptors
        // are never the ones clients left over.
        startHandshakeThreads();
        return;
    }

    qCritical().noquote() << QStringLiteral("Cannot listen on %1. Error from QTcpServer: %2").arg(hostPort, errorString());
    if (onFailure == ListenFailure::ExitProcess)
        std::exit(-1);
}

TcpListener::~TcpListener()
{
    // The notifier goes before its descriptor does.
    delete m_acceptNotifier;
    m_acceptNotifier = nullptr;
    // Listening stops before the threads are joined, so no connection is accepted while the pool
    // is being torn down.
    close();
    stopHandshakeThreads();
}

void TcpListener::setHandshakeLimits(const TlsHandshakeLimits &limits)
{
    m_handshakeLimits = limits;
    // Only a pool already made is rebuilt; otherwise the new limits apply when the pool is first
    // started. Rebuilding destroys every thread, ending the handshakes they held.
    if (!m_handshakeThreads.empty()) {
        stopHandshakeThreads();
        startHandshakeThreads();
    }
}

// Copies the current limits so only the timeout changes, and goes through setHandshakeLimits so a
// running pool is rebuilt with it.
void TcpListener::setHandshakeTimeoutMs(int handshakeTimeoutMs)
{
    TlsHandshakeLimits limits = m_handshakeLimits;
    limits.handshakeTimeoutMs = handshakeTimeoutMs;
    setHandshakeLimits(limits);
}

int TcpListener::handshakesUnderWay() const
{
    // 0 for a plain listener or while no pool exists, since the admission object lives only as
    // long as the threads.
    return m_handshakeAdmission ? m_handshakeAdmission->handshakes() : 0;
}

int TcpListener::handshakesWaiting() const
{
    return m_handshakeAdmission ? m_handshakeAdmission->waiting() : 0;
}

int TcpListener::openClientConnections()
{
    return qtaux_network_impl::ClientDescriptorCount::open();
}

void TcpListener::startHandshakeThreads()
{
    // Returns at once for a plain listener or an existing pool, so incomingConnection can call it
    // for every TLS connection.
    if (!m_tls || !m_handshakeThreads.empty())
        return;
    // Worked example: threadCount 0 on a machine with 4 processors gives 4 threads; qMax keeps at
    // least 1 even if idealThreadCount() reports less.
    const int count = qMax(1, m_handshakeLimits.threadCount > 0 ? m_handshakeLimits.threadCount
                                                                : QThread::idealThreadCount());
    // With maxHandshakes 0 the total bound is the connection limits' reservedDescriptors, raised
    // to kMinReservedDescriptors when smaller.
    const int maxHandshakes = m_handshakeLimits.maxHandshakes > 0 ? m_handshakeLimits.maxHandshakes
                                                                  : qMax(ClientConnectionLimits::kMinReservedDescriptors,
                                                                         m_connectionLimits.reservedDescriptors);
    // One admission object shared by every thread, so the per-source and total bounds count
    // handshakes across the whole pool.
    m_handshakeAdmission = std::make_shared<qtaux_network_impl::TlsHandshakeAdmission>(
        m_handshakeLimits.maxHandshakesPerSource, maxHandshakes);
    for (int i = 0; i < count; ++i) {
        m_handshakeThreads.push_back(std::make_unique<qtaux_network_impl::TlsHandshakeThread>(
            m_tlsContext, m_handshakeAdmission, this, m_handshakeLimits));
    }
    // The round-robin restarts at the first thread of the new pool, so the index always lies
    // inside it.
    m_nextHandshakeThread = 0;
}

void TcpListener::stopHandshakeThreads()
{
    // No thread is told of a turn once the first of them has gone.
    if (m_handshakeAdmission)
        m_handshakeAdmission->close();
    // Clearing the vector destroys every handshake thread; the admission pointer is dropped after
    // them.
    m_handshakeThreads.clear();
    m_handshakeAdmission.reset();
}

bool TcpListener::admit(qintptr socketDescriptor)
{
    const int open = qtaux_network_impl::ClientDescriptorCount::open();
    // Both the count of client descriptors now open and the new descriptor's own number are
    // judged, so either can cause a refusal.
    if (m_connectionLimits.admits(open, socketDescriptor))
        return true;
    // Only the first refusal of an episode logs; m_refusing stays set until noteAccepted sees a
    // connection kept.
    if (!m_refusing) {
        m_refusing = true;
        qWarning().noquote() << QStringLiteral("New client connections are closed at once: %1 connections are open "
                                               "(at most %2), descriptor %3 of the open-file limit %4 (%5 kept for "
                                               "the server itself). Further refusals are not logged until a "
                                               "connection is taken again.")
                                    .arg(open)
                                    .arg(m_connectionLimits.maxConnections)
                                    .arg(socketDescriptor)
                                    .arg(m_connectionLimits.openFileLimit)
                                    .arg(m_connectionLimits.reservedDescriptors);
    }
    return false;
}

void TcpListener::noteAccepted()
{
    // Without an open episode it returns at once, so the common path logs nothing.
    if (!m_refusing && !m_acceptFailing)
        return;
    m_refusing = false;
    m_acceptFailing = false;
    qInfo() << "Accepting client connections again.";
}

void TcpListener::acceptPending()
{
    const int listeningDescriptor = int(socketDescriptor());
    // incomingConnection emits newConnection, whose receiver may delete this listener; the
    // QPointer tells the loop to stop touching members then.
    QPointer<TcpListener> alive(this);
    // The notifier reports the rest on the next turn.
    for (int accepted = 0; accepted < ClientConnectionLimits::kMaxAcceptsPerTurn;) {
        // SOCK_CLOEXEC keeps client descriptors out of any program this process executes later.
        const int descriptor = ::accept4(listeningDescriptor, nullptr, nullptr, SOCK_CLOEXEC);
        if (descriptor >= 0) {
            ++accepted;
            incomingConnection(descriptor);
            // Stops when the listener is gone or its notifier was deleted or disabled while the
            // connection was handed out.
            if (!alive || !m_acceptNotifier || !m_acceptNotifier->isEnabled())
                return;
            continue;
        }
        const int error = errno;
        switch (error) {
        case EINTR:
            // An interrupted call is retried and does not count as an accept.
            continue;
        case EAGAIN:
#if EAGAIN != EWOULDBLOCK
        case EWOULDBLOCK:
#endif
            // The backlog is empty: the notifier reports the next arrival.
            return;
        // A client that left before it was taken: only its connection failed.
        case ECONNABORTED:
        case EPROTO:
        case EPERM:
            qDebug().noquote() << QStringLiteral("Accepting a connection failed: %1")
                                      .arg(QString::fromLocal8Bit(std::strerror(error)));
            continue;
        default:
            // Any other error, such as EMFILE, ENFILE or ENOMEM, pauses accepting and ends this
            // turn.
            pauseAcceptingAfter(error);
            return;
        }
    }
}

void TcpListener::pauseAcceptingAfter(int error)
{
    // Out of descriptors (or memory) the connection stays in the system's
    // queue, the descriptor stays readable, and trying again at once would
    // spin: accepting waits for the retry instead.
    m_acceptNotifier->setEnabled(false);
    // The timer restarts on every failure, so repeated failures keep accepting paused one interval
    // at a time; only the first of an episode logs.
    m_acceptRetry->start(m_connectionLimits.acceptRetryIntervalMs);
    if (m_acceptFailing)
        return;
    m_acceptFailing = true;
    qWarning().noquote() << QStringLiteral("Cannot accept client connections: %1. Accepting pauses and is tried "
                                           "again every %2 ms; connected clients are served meanwhile.")
                                .arg(QString::fromLocal8Bit(std::strerror(error)))
                                .arg(m_connectionLimits.acceptRetryIntervalMs);
}

void TcpListener::incomingConnection(qintptr socketDescriptor)
{
    // A refused descriptor is closed before it is counted, so ClientDescriptorCount is told only
    // of kept connections.
    if (!admit(socketDescriptor)) {
        ::close(int(socketDescriptor));
        return;
    }
    qtaux_network_impl::ClientDescriptorCount::accepted();
    noteAccepted();

    if (m_tls) {
        // Makes sure the pool exists before it is indexed; it returns at once when it does.
        startHandshakeThreads();
        m_handshakeThreads[m_nextHandshakeThread]->handshake(socketDescriptor);
        // Round-robin: with 3 threads the connections go to threads 0, 1, 2, 0, 1 and so on.
        m_nextHandshakeThread = (m_nextHandshakeThread + 1) % m_handshakeThreads.size();
        return;
    }

    // No parent: ownership passes to the receiver of newConnection.
    auto *socket = new QTcpSocket();
    qtaux_network_impl::ClientDescriptorCount::releaseWith(socket);
    if (!socket->setSocketDescriptor(socketDescriptor, QAbstractSocket::ConnectedState, QIODevice::ReadWrite)) {
        qCritical().noquote() << QStringLiteral("Cannot set socket descriptor: %1.").arg(socketDescriptor);
        socket->deleteLater();
        // Accepted here, so ours to close.
        ::close(int(socketDescriptor));
        return;
    }
    emit newConnection(socket);
}
