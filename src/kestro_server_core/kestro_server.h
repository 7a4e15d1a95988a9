#pragma once

#include "client_server_protocol/core/network_message.h"
#include "kestro_server_core/kestro_server_settings.h"
#include "qtaux/qtaux_core/values/host_port.h"

#include <QtCore/QObject>
// Complete, so the signal's argument type is registered for queued connections.
#include <QtNetwork/QTcpSocket>

class CallManager;
class CommitGate;
class DirectoryServerSynchronizer;
class Engine;
class IntercomSummaryManager;
class KestroServerHealthProbe;
class PresenceStatusManager;
class PushNotificationSender;
class SslCertificateManager;
class TcpConnection;
class TcpConnectionPool;
class TcpListener;
class UdpDatagramProcessor;
class UserSession;
class UserSessionPool;

// The root of the running server core: owns the TCP listener, the connection
// and session pools, presence, intercom summaries, session preservation and
// the certificate manager, sends every accepted socket to protocol detection,
// passes every decoded client message on through networkMessage and every
// HTTP socket through httpRequest, and tells a session's client each new UDP
// key. When the certificate changes it replaces the listener on the same
// address and port.
//
// A part not built yet has a null accessor. The UDP audio relay listens on
// the TCP listener's port number and is restarted with it.
//
// Teardown: the session pool goes first (its sessions then reach no listener,
// so stored session snapshots survive a restart), then the connection pool.
//
// Main thread only (the socket workers live on their own threads).
class KestroServer : public QObject
{
    Q_OBJECT

public:
    // Builds every part; does not listen yet (call restartTcpUdpListeners).
    KestroServer(const KestroServerSettings &settings, Engine *engine, QObject *parent);
    ~KestroServer() override;

    const KestroServerSettings &settings() const { return m_settings; }
    qint64 startUtcMillis() const { return m_startUtcMillis; }
    Engine *engine() const { return m_engine; }
    TcpConnectionPool *tcpConnectionPool() const { return m_tcpConnectionPool; }
    // Every outgoing answer passes it (the connections of the pool do so themselves).
    CommitGate *commitGate() const { return m_commitGate; }
    UserSessionPool *userSessionPool() const { return m_userSessionPool; }
    PresenceStatusManager *presenceStatusManager() const { return m_presenceStatusManager; }
    IntercomSummaryManager *intercomSummaryManager() const { return m_intercomSummaryManager; }
    CallManager *callManager() const { return m_callManager; }
    PushNotificationSender *pushNotificationSender() const { return m_pushNotificationSender; }
    // The server builds its own sender, with the push endpoints of the
    // environment (see PushNotificationEndpoints::fromEnvironment). Tests may
    // put another in its place (the server does not take ownership of it);
    // null sends no push notification.
    void setPushNotificationSender(PushNotificationSender *sender) { m_pushNotificationSender = sender; }
    KestroServerHealthProbe *healthProbe() const { return m_healthProbe; }
    SslCertificateManager *sslCertificateManager() const { return m_sslCertificateManager; }
    UdpDatagramProcessor *udpDatagramProcessor() const { return m_udpDatagramProcessor; }
    DirectoryServerSynchronizer *directoryServerSynchronizer() const { return m_directoryServerSynchronizer; }

    // The running listener's bound address and port; null without a listening listener.
    HostPort listeningHostPort() const;

signals:
    // Valid only during the emission: a receiver that keeps it clones it.
    void networkMessage(const client_server_protocol::NetworkMessage &networkMessage, TcpConnection *connection);
    // A new socket whose first bytes name an HTTP method; the receiver owns it.
    void httpRequest(QTcpSocket *tcpSocket);

public slots:
    // (Re)creates the TCP listener with the current certificate, then the UDP
    // socket on the same address and port: first on the configured address
    // (when it cannot listen, the listener logs why and listeningHostPort
    // stays null, for the caller to end the start-up), later on the address
    // and port the previous listener was bound to (when that fails the event
    // loop ends with exit code -1).
    void restartTcpUdpListeners();

private slots:
    void onNewConnection(QTcpSocket *tcpSocket);
    void onNetworkMessage(const client_server_protocol::NetworkMessage &networkMessage, TcpConnection *connection);
    // Sends the session's new UDP key to its newest connection only; nothing
    // without a connection.
    void onUserSessionUdpCryptKeyChanged(UserSession *userSession);

private:
    KestroServerSettings m_settings;
    qint64 m_startUtcMillis;
    Engine *m_engine;
    TcpConnectionPool *m_tcpConnectionPool = nullptr;
    CommitGate *m_commitGate = nullptr;
    UserSessionPool *m_userSessionPool = nullptr;
    PresenceStatusManager *m_presenceStatusManager = nullptr;
    IntercomSummaryManager *m_intercomSummaryManager = nullptr;
    UdpDatagramProcessor *m_udpDatagramProcessor = nullptr;
    TcpListener *m_tcpListener = nullptr;
    CallManager *m_callManager = nullptr;
    PushNotificationSender *m_pushNotificationSender = nullptr;
    KestroServerHealthProbe *m_healthProbe = nullptr;
    SslCertificateManager *m_sslCertificateManager = nullptr;
    DirectoryServerSynchronizer *m_directoryServerSynchronizer = nullptr;
    // The address and port the last listener was bound to; null before the first one listened.
    HostPort m_boundHostPort;
};
