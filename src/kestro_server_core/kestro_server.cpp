/*
 * Builds the server core's parts and wires them to each other, then runs the TCP listener and, on
 * the same address and port, the UDP audio listener. The constructor creates the parts in an order
 * where each one finds, through the server's accessors, the parts it reads. It listens only once
 * restartTcpUdpListeners is called, and that slot runs again on each certificate change. Accepted
 * sockets go to a TcpSocketReceiver, messages from the connection pool are re-emitted as
 * networkMessage, and a session's new UDP key goes to its client.
 */
#include "kestro_server_core/kestro_server.h"

#include "kestro_server_core/directory_server_synchronizer.h"

#include "client_server_protocol/session/udp_crypt_key_changed_event.h"
#include "kestro_server_core/can_users_change_password_change_watcher.h"
#include "kestro_server_core/directory_server_synchronizer.h"
#include "kestro_server_core/engine_commit_gate.h"
#include "kestro_server_core/engine_event_handler.h"
#include "kestro_server_core/call_manager.h"
#include "kestro_server_core/intercom_summary_manager.h"
#include "kestro_server_core/kestro_server_health_probe.h"
#include "kestro_server_core/presence_status_manager.h"
#include "kestro_server_core/ssl_certificate_manager.h"
#include "kestro_server_core/tcp_socket_receiver.h"
#include "kestro_server_core/user_session.h"
#include "kestro_server_core/user_session_info_watcher.h"
#include "kestro_server_core/user_session_pool.h"
#include "kestro_server_core/user_session_preserver.h"
#include "kestro_server_core/udp_datagram_processor_handler.h"
#include "udp_datagram_processor/udp_datagram_processor.h"
#include "kestro_server_core/users_intercom_permissions_change_watcher.h"
#include "push_notification_sender/push_notification_endpoints.h"
#include "push_notification_sender/push_notification_sender.h"
#include "qtaux/qtaux_network/tcp_listener.h"
#include "tcp_connection/tcp_connection.h"
#include "tcp_connection/tcp_connection_pool.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QDebug>
#include <QtNetwork/QHostAddress>

KestroServer::KestroServer(const KestroServerSettings &settings, Engine *engine, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_startUtcMillis(QDateTime::currentMSecsSinceEpoch())
    , m_engine(engine)
{
    // The connection pool comes first and gets the commit gate before any part below can hold a
    // connection.
    m_tcpConnectionPool = new TcpConnectionPool(this);
    // Nothing reporting a write leaves before that write is committed.
    m_commitGate = createEngineCommitGate(engine, this);
    m_tcpConnectionPool->setCommitGate(m_commitGate);
    // The session pool must exist before the presence and intercom managers, because their
    // constructors reach it through userSessionPool() and connect to its signals.
    m_userSessionPool = new UserSessionPool(this);
    m_presenceStatusManager = new PresenceStatusManager(this);
    m_intercomSummaryManager = new IntercomSummaryManager(this);
    m_callManager = new CallManager(this);
    m_pushNotificationSender =
        PushNotificationSender::create(engine, PushNotificationEndpoints::fromEnvironment(), this);
    m_healthProbe = new KestroServerHealthProbe(engine, settings.attachmentsDir(), this);
    m_sslCertificateManager = new SslCertificateManager(engine, this);

    new UserSessionInfoWatcher(this);
    new UserSessionPreserver(this);
    // In this order: for one engine event the fan-out runs first, then the watchers.
    new EngineEventHandler(this);
    new UsersIntercomPermissionsChangeWatcher(this);
    new CanUsersChangePasswordChangeWatcher(this);
    // The datagram processor is built before its handler, which receives it.
    m_udpDatagramProcessor = new UdpDatagramProcessor(this);
    new UdpDatagramProcessorHandler(m_udpDatagramProcessor, this);
    m_directoryServerSynchronizer = new DirectoryServerSynchronizer(engine, this);

    connect(m_tcpConnectionPool, &TcpConnectionPool::networkMessage, this, &KestroServer::onNetworkMessage);
    connect(m_userSessionPool, &UserSessionPool::userSessionUdpCryptKeyChanged, this,
            &KestroServer::onUserSessionUdpCryptKeyChanged);
    // The pushes held for an ended session's device never leave.
    connect(m_userSessionPool, &UserSessionPool::userSessionEnded, this, [this](UserSession *userSession) {
        // The sender may have been set to null through setPushNotificationSender, and a session
        // without a device token is skipped.
        if (m_pushNotificationSender && !userSession->clientDeviceToken().isEmpty()) {
            m_pushNotificationSender->dropHeldPushNotifications(userSession->userId(),
                                                                userSession->clientDeviceToken());
        }
    });
    // Connected only now: the certificate computed during construction restarts nothing.
    connect(m_sslCertificateManager, &SslCertificateManager::changed, this, &KestroServer::restartTcpUdpListeners);
}

KestroServer::~KestroServer()
{
    // Sessions first: a session's destructor still finds the connection pool.
    delete m_userSessionPool;
    // Nulling each pointer after its delete makes the accessors return null to the children that
    // the QObject destructor removes later.
    m_userSessionPool = nullptr;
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
    // The configured address serves only the first listener. A later one reuses the address and
    // port the previous listener was bound to, so clients find the server where it was.
    HostPort address = m_settings.listenHostPort();
    const bool isFirst = !m_tcpListener;
    if (m_tcpListener) {
        if (!m_boundHostPort.isNull()) {
            address = m_boundHostPort;
        }
        // The old listener is deleted before the new one is made, so the new one can bind the same
        // address and port.
        delete m_tcpListener;
        m_tcpListener = nullptr;
    }
    const SslCertificateAndKey &certificate = m_sslCertificateManager->sslCertificate();
    m_tcpListener =
        new TcpListener(address, certificate.certificate(), certificate.key(), this, TcpListener::ListenFailure::Report);
    // Only a failed first start ends quietly here; a failed restart takes the next branch.
    if (!m_tcpListener->isListening() && isFirst) {
        // The listener has logged why; the start-up sees the null
        // listeningHostPort and ends, tidying up what it made.
        delete m_tcpListener;
        m_tcpListener = nullptr;
        return;
    }
    if (!m_tcpListener->isListening()) {
        // A server no client can reach must not look alive: it ends the way a
        // start-up without its port does, but through the event loop, so
        // pending writes are committed and the lock released.
        qCritical().noquote() << QStringLiteral("The TCP listener could not be made again on %1; the server ends "
                                                "with exit code -1.")
                                     .arg(address.toHostPortString());
        delete m_tcpListener;
        m_tcpListener = nullptr;
        QCoreApplication::exit(-1);
        return;
    }
    // Stored only after a successful listen, so the next restart binds where this one did.
    m_boundHostPort = listeningHostPort();
    // Audio arrives on the address and port number of the TCP listener.
    m_udpDatagramProcessor->restartUdpListener(m_tcpListener->serverPort(), m_tcpListener->serverAddress());
    // Connected last, so only a listener that is listening hands out sockets.
    connect(m_tcpListener, &TcpListener::newConnection, this, &KestroServer::onNewConnection);
}

void KestroServer::onNewConnection(QTcpSocket *tcpSocket)
{
    // The receiver is parented to the server and takes the socket on from here.
    new TcpSocketReceiver(tcpSocket, this);
}

void KestroServer::onNetworkMessage(const client_server_protocol::NetworkMessage &networkMessage,
                                    TcpConnection *connection)
{
    emit this->networkMessage(networkMessage, connection);
}

void KestroServer::onUserSessionUdpCryptKeyChanged(UserSession *userSession)
{
    TcpConnection *connection = m_tcpConnectionPool->firstConnectionByUserSessionId(userSession->userSessionId());
    if (!connection) {
        return;
    }
    connection->sendToClient(client_server_protocol::UdpCryptKeyChangedEvent(userSession->udpCryptKey()));
}
