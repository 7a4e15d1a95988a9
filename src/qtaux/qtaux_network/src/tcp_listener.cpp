/*
 * Binds a TCP server as soon as it is built, then routes each accepted descriptor by whether a
 * certificate was given. With a certificate, descriptors are dealt round-robin to a pool of TLS
 * handshake threads that is created on the first connection. Without one, each descriptor is
 * wrapped in a plain QTcpSocket and emitted through newConnection. If binding fails, the
 * constructor logs the error and either ends the process or leaves the server not listening.
 */
#include "qtaux/qtaux_network/src/tcp_listener.h"

#include "qtaux/qtaux_core/src/prime/host_port.h"
#include "qtaux/qtaux_network/src/impl/tls_handshake_thread.h"
#include "qtaux/qtaux_network/src/tls_server_context.h"

#include <QtCore/QDebug>
#include <QtNetwork/QHostAddress>
#include <QtCore/QThread>

#include <cstdlib>
#include <unistd.h>

// A null certificate builds no TLS context and clears m_tls, so every connection takes the plain
// path.
TcpListener::TcpListener(const HostPort &address, const QSslCertificate &certificate, const QSslKey &key,
                         QObject *parent, ListenFailure onFailure)
    : QTcpServer(parent)
    , m_tlsContext(certificate.isNull() ? nullptr : TlsServerContext::create(certificate, key))
    , m_tls(!certificate.isNull())
{
    const QString hostPort = address.toHostPortString();
    qDebug().noquote() << QStringLiteral("Starting listening on %1...").arg(hostPort);

    // Room for thousands of clients reconnecting at once (the kernel caps it
    // at net.core.somaxconn).
    setListenBacklogSize(4096);
    if (listen(QHostAddress(address.host()), address.port())) {
        qDebug().noquote() << QStringLiteral("Successfully bound to %1:%2. Waiting for incoming connections.")
                                  .arg(serverAddress().toString())
                                  .arg(serverPort());
        return;
    }

    qCritical().noquote() << QStringLiteral("Cannot listen on %1. Error from QTcpServer: %2").arg(hostPort, errorString());
    // With Report the object stays alive but not listening, so the caller must check
    // isListening().
    if (onFailure == ListenFailure::ExitProcess)
        std::exit(-1);
}

TcpListener::~TcpListener()
{
    // Closing first stops new incomingConnection calls before the thread pool is destroyed.
    close();
    m_handshakeThreads.clear();
}

void TcpListener::incomingConnection(qintptr socketDescriptor)
{
    if (m_tls) {
        if (m_handshakeThreads.empty()) {
            // threadCount 0 on an 8-processor machine gives 8 threads; qMax keeps the pool at
            // least one thread.
            const int count = qMax(1, m_handshakeLimits.threadCount > 0 ? m_handshakeLimits.threadCount
                                                                        : QThread::idealThreadCount());
            for (int i = 0; i < count; ++i) {
                m_handshakeThreads.push_back(
                    std::make_unique<qtaux_network_impl::TlsHandshakeThread>(m_tlsContext, this,
                                                                           m_handshakeLimits));
            }
        }
        m_handshakeThreads[m_nextHandshakeThread]->handshake(socketDescriptor);
        // With 3 threads the index runs 0, 1, 2, 0, and so on.
        m_nextHandshakeThread = (m_nextHandshakeThread + 1) % m_handshakeThreads.size();
        return;
    }

    auto *socket = new QTcpSocket();
    // If adoption fails, the socket never took the descriptor, so it is closed by hand below.
    if (!socket->setSocketDescriptor(socketDescriptor, QAbstractSocket::ConnectedState, QIODevice::ReadWrite)) {
        qCritical().noquote() << QStringLiteral("Cannot set socket descriptor: %1.").arg(socketDescriptor);
        socket->deleteLater();
        // Accepted here, so ours to close.
        ::close(int(socketDescriptor));
        return;
    }
    emit newConnection(socket);
}
