/*
 * Owns the server's connection pool, certificate manager and TCP listener, and relays each network
 * message the pool reports as its own signal. restartTcpUdpListeners creates the listener, and it
 * runs again whenever the certificate manager reports a change, rebuilding the listener with the
 * current certificate and key.
 */
#include "kestro_server_core/src/kestro_server.h"

#include "kestro_server_core/src/ssl_certificate_manager.h"
#include "kestro_server_core/src/tcp_socket_receiver.h"
#include "qtaux/qtaux_network/src/tcp_listener.h"
#include "tcp_connection/src/tcp_connection.h"
#include "tcp_connection/src/tcp_connection_pool.h"

#include <QtCore/QDateTime>
#include <QtNetwork/QHostAddress>

KestroServer::KestroServer(const KestroServerSettings &settings, Engine *engine, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_startUtcMillis(QDateTime::currentMSecsSinceEpoch())
    , m_engine(engine)
{
    m_tcpConnectionPool = new TcpConnectionPool(this);
    m_sslCertificateManager = new SslCertificateManager(engine, this);

    connect(m_tcpConnectionPool, &TcpConnectionPool::networkMessage, this, &KestroServer::onNetworkMessage);
    // Connected only now: the certificate computed during construction restarts nothing.
    connect(m_sslCertificateManager, &SslCertificateManager::changed, this, &KestroServer::restartTcpUdpListeners);
}

KestroServer::~KestroServer()
{
    // The pool is deleted explicitly, before QObject's destructor deletes the remaining children.
    delete m_tcpConnectionPool;
    m_tcpConnectionPool = nullptr;
}

HostPort KestroServer::listeningHostPort() const
{
    if (!m_tcpListener || !m_tcpListener->isListening()) {
        return HostPort();
    }
    return HostPort(m_tcpListener->serverAddress().toString(), m_tcpListener->serverPort());
}

void KestroServer::restartTcpUdpListeners()
{
    // The first start listens on the configured address and exits the process on failure. A
    // restart reuses the address the previous listener actually bound, and only reports a failure.
    HostPort address = m_settings.listenHostPort();
    TcpListener::ListenFailure onFailure = TcpListener::ListenFailure::ExitProcess;
    if (m_tcpListener) {
        if (!m_boundHostPort.isNull()) {
            address = m_boundHostPort;
        }
        onFailure = TcpListener::ListenFailure::Report;
        delete m_tcpListener;
        m_tcpListener = nullptr;
    }
    const SslCertificateAndKey &certificate = m_sslCertificateManager->sslCertificate();
    m_tcpListener = new TcpListener(address, certificate.certificate(), certificate.key(), this, onFailure);
    // m_boundHostPort changes only after a successful listen, so a failed restart leaves the last
    // bound address for the next attempt.
    if (m_tcpListener->isListening()) {
        m_boundHostPort = listeningHostPort();
    }
    connect(m_tcpListener, &TcpListener::newConnection, this, &KestroServer::onNewConnection);
}

void KestroServer::onNewConnection(QTcpSocket *tcpSocket)
{
    new TcpSocketReceiver(tcpSocket, this);
}

void KestroServer::onNetworkMessage(const client_server_protocol::NetworkMessage &networkMessage,
                                    TcpConnection *connection)
{
    emit this->networkMessage(networkMessage, connection);
}
