/*
 * Accepts the clients of the event stream and hands each one its user's engine events. A socket
 * handed over by the HTTP server first waits in WebSocketHandshakes until its request head is
 * whole. admit then reads the session cookie from that still-unread head, refuses with 429 a
 * session or user already at its bound, records the admission and passes the socket to the
 * library. When the library reports the upgrade, onNewConnection takes the transport back,
 * authenticates again and makes a WebSocketConnection, kept in m_connections until it disconnects.
 * Engine events, ended sessions and a server stop are passed on over a copy of that set.
 */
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
#include <QtNetwork/QTcpSocket>
#include <QtWebSockets/QWebSocket>

#include <utility>

namespace http_request_processor_impl {

// Used both as the body of a 429 refusal and as the close reason when the bound is only found full
// after the upgrade.
const QString WebSocketServer::kTooManyStreamsText = QStringLiteral("Too many event streams");

// SecureMode makes the library's server speak wss. m_server may be null; then no signals are
// connected and authenticate always returns null.
WebSocketServer::WebSocketServer(KestroServer *server, QObject *parent)
    : QWebSocketServer(QStringLiteral("Kestro WebSocket Server"), QWebSocketServer::SecureMode, parent)
    , m_server(server)
    , m_handshakes(new WebSocketHandshakes(this))
{
    connect(this, &QWebSocketServer::newConnection, this, &WebSocketServer::onNewConnection);
    connect(m_handshakes, &WebSocketHandshakes::headComplete, this, &WebSocketServer::admit);
    if (m_server) {
        // Direct connections run the handlers inside the emit, so every stream has been handed the
        // event before the engine's emit returns.
        connect(m_server->engine(), &Engine::engineEvent, this, &WebSocketServer::onEngineEvent, Qt::DirectConnection);
        // At the end of the session, not when it goes a moment later.
        connect(m_server->userSessionPool(), &UserSessionPool::userSessionEnded, this,
                &WebSocketServer::onUserSessionEnded, Qt::DirectConnection);
    }
}

// m_connections is emptied first, and each connection's signals to this object are cut, so
// removeConnection cannot run for a connection this loop deletes itself.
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

// Sockets do not go straight to the library; they are watched until their head is whole, and the
// library only sees them through admit.
void WebSocketServer::handleConnection(QTcpSocket *socket)
{
    m_handshakes->watch(socket, m_limits.maxHandshakeBytes, m_limits.handshakeTimeoutMs);
}

void WebSocketServer::setLingerBound(HttpServer *server)
{
    m_handshakes->setLingerBound(server);
}

int WebSocketServer::handshakeCount() const
{
    return m_handshakes->count();
}

UserSession *WebSocketServer::authenticate(QWebSocket *socket) const
{
    return authenticate(socket->request().header(QNetworkRequest::CookieHeader).value<QList<QNetworkCookie>>());
}

// The first cookie with the session name that finds a live session of an active user wins. A
// cookie value that does not decode ends the search with null rather than trying the other
// cookies. Both callers catch StorageException around this call.
UserSession *WebSocketServer::authenticate(const QList<QNetworkCookie> &cookies) const
{
    if (!m_server) {
        return nullptr;
    }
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
        // A missing or inactive user does not end the search; the next cookie is tried.
        if (user.isNull() || !(user.status() == UserStatus::Active)) {
            continue;
        }
        return userSession;
    }
    return nullptr;
}

// Runs on headComplete. peek leaves the head unread, so the library reads the same bytes
// afterwards.
void WebSocketServer::admit(QTcpSocket *socket)
{
    // The cookies as the library will read them, from the still unread head.
    const QByteArray head = socket->peek(m_limits.maxHandshakeBytes);
    QNetworkRequest request;
    // Lines are split at '\n' and trimmed, so "Cookie: a=1\r" yields the name Cookie and the value
    // a=1. A later Cookie line replaces an earlier one.
    for (const QByteArray &line : head.left(head.indexOf("\r\n\r\n")).split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().compare("Cookie", Qt::CaseInsensitive) == 0) {
            request.setRawHeader("Cookie", line.mid(colon + 1).trimmed());
        }
    }
    // A storage failure leaves this null, and the socket goes on like one without a session.
    const UserSession *userSession = nullptr;
    try {
        userSession = authenticate(request.header(QNetworkRequest::CookieHeader).value<QList<QNetworkCookie>>());
    } catch (const StorageException &exception) {
        qCritical().noquote() << "Cannot authenticate an event stream:" << exception.toString();
    }
    // One without a session is upgraded and then closed by policy, as it always was.
    if (userSession) {
        if (!hasRoomForStream(userSession, userSession->userId())) {
            qWarning() << "Refusing an event stream of user" << userSession->userId()
                       << "past the bound on streams a session and a user";
            m_handshakes->refuse(socket, 429, kTooManyStreamsText);
            return;
        }
        // Admissions are counted by hasRoomForStream, so upgrades of one session that are still
        // under way are bounded before they become connections. The entry goes when the socket is
        // destroyed or in onNewConnection.
        m_admissions.insert(socket, {userSession, userSession->userId()});
        connect(socket, &QObject::destroyed, this, [this, socket] { m_admissions.remove(socket); });
    }
    QWebSocketServer::handleConnection(socket);
}

// Counts open streams and admissions alike. With a limit of 16, a session with 15 streams and 1
// admission counts 16, which is not below 16, so it is refused. A stream whose session has ended
// matches no session but still counts for its user.
bool WebSocketServer::hasRoomForStream(const UserSession *userSession, qint64 userId) const
{
    int sessionStreams = 0;
    int userStreams = 0;
    const auto count = [&](const UserSession *otherSession, qint64 otherUserId) {
        sessionStreams += otherSession == userSession ? 1 : 0;
        userStreams += otherUserId == userId ? 1 : 0;
    };
    for (const WebSocketConnection *connection : m_connections) {
        count(connection->userSession(), connection->userId());
    }
    for (const Admission &admission : m_admissions) {
        count(admission.userSession, admission.userId);
    }
    return sessionStreams < m_limits.maxStreamsPerSession && userStreams < m_limits.maxStreamsPerUser;
}

void WebSocketServer::onNewConnection()
{
    // Drains every pending upgrade, not just one per signal.
    while (QWebSocket *socket = nextPendingConnection()) {
        // Held by the server until released, so none outlives it.
        socket->setParent(this);
        // Null when the socket was not among the watched ones; the connection is then made without
        // a transport.
        QTcpSocket *transport = m_handshakes->take(socket, kWebSocketReadBufferBytes);
        // The admission is dropped before the count below, so this stream is not counted twice. It
        // is either kept in m_connections or closed.
        if (transport && m_admissions.remove(transport)) {
            disconnect(transport, &QObject::destroyed, this, nullptr);
        }
        UserSession *userSession = nullptr;
        try {
            userSession = authenticate(socket);
        } catch (const StorageException &exception) {
            qCritical().noquote() << "Cannot authenticate an event stream:" << exception.toString();
        }
        // The client may already have left during the upgrade.
        if (!userSession || socket->state() != QAbstractSocket::ConnectedState) {
            closeAndReleaseWebSocket(socket, QWebSocketProtocol::CloseCodePolicyViolated,
                                     QStringLiteral("Authentication failed"), m_limits.closeTimeoutMs);
            continue;
        }
        // The bound holds even when the cookies name another session now than at admission.
        if (!hasRoomForStream(userSession, userSession->userId())) {
            closeAndReleaseWebSocket(socket, QWebSocketProtocol::CloseCodePolicyViolated, kTooManyStreamsText,
                                     m_limits.closeTimeoutMs);
            continue;
        }
        // The library's own limits on frames it reads match the limit the reader uses.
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
    // One cache serves all streams for this event. A throw ends the loop, so the streams after it
    // get nothing of this event.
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

void WebSocketServer::onUserSessionEnded(UserSession *userSession)
{
    // A copy: a socket can end inside its close, which removes its stream.
    const QList<WebSocketConnection *> connections = m_connections.values();
    for (WebSocketConnection *connection : connections) {
        // A stream removed earlier in this loop is only deleted later, so its pointer is still
        // valid, and the contains check skips it.
        if (m_connections.contains(connection) && connection->userSession() == userSession) {
            connection->onUserSessionEnded();
        }
    }
}

void WebSocketServer::closeAllStreams()
{
    // A copy: a socket can end inside its close, which removes its stream.
    const QList<WebSocketConnection *> connections = m_connections.values();
    for (WebSocketConnection *connection : connections) {
        if (m_connections.contains(connection)) {
            connection->onServerStopping();
        }
    }
}

void WebSocketServer::removeConnection(WebSocketConnection *connection)
{
    // remove is true only once, so deleteLater runs once per connection. It is deferred because
    // this runs from the connection's own disconnected signal.
    if (m_connections.remove(connection)) {
        connection->deleteLater();
    }
}

} // namespace http_request_processor_impl
