#pragma once

#include "http_request_processor/impl/websockets/web_socket_limits.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtWebSockets/QWebSocketServer>

class EngineEvent;
class HttpServer;
class KestroServer;
class QNetworkCookie;
class QTcpSocket;
class QWebSocket;
class UserSession;

namespace http_request_processor_impl {

class WebSocketConnection;
class WebSocketHandshakes;

// The event stream at "/api/v1/events". It never listens itself: the request
// processor hands it sockets that are already connected (handleConnection),
// with the handshake still unread. A client is accepted when its handshake
// carries a "KestroUserSessionId" cookie of a live session of an active user;
// any other is closed with 1008 "Authentication failed" and released.
//
// A handed-over socket must complete its upgrade request in time and within
// a bounded size; an accepted stream is closed once too much waits for it
// (WebSocketLimits). A session and a user hold a bounded number of streams:
// an upgrade request past either bound (counting the streams whose upgrade is
// under way) is answered 429 "Too many event streams" and never upgraded.
//
// Listens to the engine once and hands each event to every open stream, with
// one mapping cache per event. A stream whose session ends is closed with
// 1008 "Authentication failed". Closed streams are removed and deleted.
//
// A child of the request processor. Main thread only.
class WebSocketServer : public QWebSocketServer
{
    Q_OBJECT

public:
    WebSocketServer(KestroServer *server, QObject *parent);
    ~WebSocketServer() override;

    // Hands a connected socket to the library, which reads its upgrade
    // request, once that request is whole and good (a bad one is answered
    // with its status and closed), with the bounds on it set. Sockets must
    // come through here, not through the library's function of the same name.
    void handleConnection(QTcpSocket *socket);

    // For sockets handed over and streams accepted from now on.
    void setLimits(const WebSocketLimits &limits) { m_limits = limits; }

    // The session the handshake's cookies name: the first cookie named
    // "KestroUserSessionId" that is a live session of an active user. Null
    // for none, and at once for a cookie that is not hexadecimal.
    UserSession *authenticate(QWebSocket *socket) const;
    UserSession *authenticate(const QList<QNetworkCookie> &cookies) const;

    // The text of the answer 429 to an upgrade request past the bounds.
    static const QString kTooManyStreamsText;

    // Starts closing every open stream with 1001 "Server is stopping"; each
    // is removed once its client completes the close or is cut off after the
    // close time-out, so connectionCount() then falls to 0.
    void closeAllStreams();

    int connectionCount() const { return int(m_connections.size()); }
    // Sockets whose upgrade request is still awaited.
    int handshakeCount() const;
    // Refused upgrades linger within the HTTP server's bounds of lingering
    // connections, shared with its own refusals.
    void setLingerBound(HttpServer *server);
    const QSet<WebSocketConnection *> &connections() const { return m_connections; }

private:
    // Upgrades the socket, whose request head is whole and unread, unless its
    // session or user already holds as many streams as allowed.
    void admit(QTcpSocket *socket);
    // Whether another stream of the session and its user stays within the bounds.
    bool hasRoomForStream(const UserSession *userSession, qint64 userId) const;
    void onNewConnection();
    void onEngineEvent(const EngineEvent &event);
    // Closes the session's streams with 1008.
    void onUserSessionEnded(UserSession *userSession);
    void removeConnection(WebSocketConnection *connection);

    KestroServer *m_server;
    WebSocketLimits m_limits;
    WebSocketHandshakes *m_handshakes;
    QSet<WebSocketConnection *> m_connections;
    // Sockets admitted to the library's upgrade, with the session and user
    // they were counted for, until the upgrade ends either way.
    struct Admission
    {
        const UserSession *userSession;
        qint64 userId;
    };
    QHash<QTcpSocket *, Admission> m_admissions;
};

} // namespace http_request_processor_impl
