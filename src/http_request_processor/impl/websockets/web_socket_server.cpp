#include "http_request_processor/impl/websockets/web_socket_server.h"

#include "engine/engine.h"
#include "engine/events/engine_event.h"
#include "engine/user_engine.h"
#include "http_request_processor/impl/hex_credentials.h"
#include "http_request_processor/impl/kestro_user_session_id_cookie.h"
#include "http_request_processor/impl/websockets/json_event_mapper.h"
#include "http_request_processor/impl/websockets/web_socket_closing.h"
#include "http_request_processor/impl/websockets/web_socket_connection.h"
#include "http_request_processor/impl/websockets/web_socket_handshakes.h"
#include "kestro_server_core/kestro_server.h"
#include "kestro_server_core/user_session.h"
#include "kestro_server_core/user_session_pool.h"
#include "persistent_data_entities/user/user.h"
#include "storage/storage_interface/storage_exception.h"

#include <QtCore/QDebug>
#include <QtNetwork/QNetworkCookie>
#include <QtNetwork/QNetworkRequest>
#include <QtWebSockets/QWebSocket>

#include <utility>

namespace http_request_processor_impl {

WebSocketServer::WebSocketServer(KestroServer *server, QObject *parent)
    : QWebSocketServer(QStringLiteral("Kestro WebSocket Server"), QWebSocketServer::SecureMode, parent)
    , m_server(server)
    , m_handshakes(new WebSocketHandshakes(this))
{
    connect(this, &QWebSocketServer::newConnection, this, &WebSocketServer::onNewConnection);
    connect(m_handshakes, &WebSocketHandshakes::headComplete, this,
            [this](QTcpSocket *socket) { QWebSocketServer::handleConnection(socket); });
    if (m_server) {
        connect(m_server->engine(), &Engine::engineEvent, this, &WebSocketServer::onEngineEvent, Qt::DirectConnection);
        connect(m_server->userSessionPool(), &UserSessionPool::userSessionIsAboutToBeDestroyed, this,
                &WebSocketServer::onUserSessionIsAboutToBeDestroyed, Qt::DirectConnection);
    }
}

WebSocketServer::~WebSocketServer()
{
    // Open streams end here, while the library's part of the server still exists.
    const QSet<WebSocketConnection *> connections = std::exchange(m_connections, {});
    for (WebSocketConnection *connection : connections) {
        connection->disconnect(this);
        connection->socket()->abort();
        delete connection;
    }
}

void WebSocketServer::handleConnection(QTcpSocket *socket)
{
    m_handshakes->watch(socket, m_limits.maxHandshakeBytes, m_limits.handshakeTimeoutMs);
}

int WebSocketServer::handshakeCount() const
{
    return m_handshakes->count();
}

UserSession *WebSocketServer::authenticate(QWebSocket *socket) const
{
    if (!m_server) {
        return nullptr;
    }
    const QList<QNetworkCookie> cookies =
        socket->request().header(QNetworkRequest::CookieHeader).value<QList<QNetworkCookie>>();
    for (const QNetworkCookie &cookie : cookies) {
        if (QString::fromLatin1(cookie.name()) != KestroUserSessionIdCookie::kName) {
            continue;
        }
        QByteArray userSessionId;
        if (!decodeHexCredentials(cookie.value(), &userSessionId)) {
            // The value may be a secret: only its length is logged.
            qCritical() << "Cannot parse userSessionIdHex: a value of" << cookie.value().size() << "characters";
            return nullptr;
        }
        UserSession *userSession = m_server->userSessionPool()->findUserSessionByUserSessionId(userSessionId);
        if (!userSession) {
            continue;
        }
        const User user = m_server->engine()->userEngine()->findUserByUserId(userSession->userId());
        if (user.isNull() || !(user.status() == UserStatus::Active)) {
            continue;
        }
        return userSession;
    }
    return nullptr;
}

void WebSocketServer::onNewConnection()
{
    while (QWebSocket *socket = nextPendingConnection()) {
        // Held by the server until released, so none outlives it.
        socket->setParent(this);
        QTcpSocket *transport = m_handshakes->take(socket, kWebSocketReadBufferBytes);
        UserSession *userSession = nullptr;
        try {
            userSession = authenticate(socket);
        } catch (const StorageException &exception) {
            qCritical().noquote() << "Cannot authenticate an event stream:" << exception.toString();
        }
        if (!userSession || socket->state() != QAbstractSocket::ConnectedState) {
            closeAndReleaseWebSocket(socket, QWebSocketProtocol::CloseCodePolicyViolated,
                                     QStringLiteral("Authentication failed"), m_limits.closeTimeoutMs);
            continue;
        }
        socket->setMaxAllowedIncomingFrameSize(kMaxIncomingWebSocketMessageSize);
        socket->setMaxAllowedIncomingMessageSize(kMaxIncomingWebSocketMessageSize);
        auto *connection = new WebSocketConnection(socket, transport, userSession, m_server->engine(),
                                                   m_server->commitGate(), m_limits, this);
        connect(connection, &WebSocketConnection::disconnected, this,
                [this, connection] { removeConnection(connection); });
        m_connections.insert(connection);
    }
}

void WebSocketServer::onEngineEvent(const EngineEvent &event)
{
    if (m_connections.isEmpty()) {
        return;
    }
    JsonEventMappingCache cache(m_server->engine());
    // A copy: a stream that ends meanwhile is only deleted later.
    const QList<WebSocketConnection *> connections = m_connections.values();
    // A failed read must not reach the engine operation that announced the change.
    try {
        for (WebSocketConnection *connection : connections) {
            connection->onEngineEvent(event, cache);
        }
    } catch (const StorageException &exception) {
        qCritical().noquote() << "Cannot map" << event.type().name() << "for the event streams:" << exception.toString();
    }
}

void WebSocketServer::onUserSessionIsAboutToBeDestroyed(UserSession *userSession)
{
    for (WebSocketConnection *connection : std::as_const(m_connections)) {
        if (connection->userSession() == userSession) {
            connection->onUserSessionEnded();
        }
    }
}

void WebSocketServer::removeConnection(WebSocketConnection *connection)
{
    if (m_connections.remove(connection)) {
        connection->deleteLater();
    }
}

} // namespace http_request_processor_impl
