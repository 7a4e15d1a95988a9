#pragma once

#include <QtCore/QSet>
#include <QtWebSockets/QWebSocketServer>

class EngineEvent;
class KestroServer;
class QWebSocket;
class UserSession;

namespace http_request_processor_impl {

class WebSocketConnection;

// The event stream at "/api/v1/events". It never listens itself: the request
// processor hands it sockets that are already connected (handleConnection),
// with the handshake still unread. A client is accepted when its handshake
// carries a "KestroUserSessionId" cookie of a live session of an active user;
// any other is closed with 1008 "Authentication failed" and released.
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
    // Bounds on what a client may send: the stream reads nothing.
    static constexpr quint64 kMaxIncomingMessageSize = 64 * 1024;

    WebSocketServer(KestroServer *server, QObject *parent);
    ~WebSocketServer() override;

    // The session the handshake's cookies name: the first cookie named
    // "KestroUserSessionId" that is a live session of an active user. Null
    // for none, and at once for a cookie that is not hexadecimal.
    UserSession *authenticate(QWebSocket *socket) const;

    int connectionCount() const { return int(m_connections.size()); }

private:
    void onNewConnection();
    void onEngineEvent(const EngineEvent &event);
    void onUserSessionIsAboutToBeDestroyed(UserSession *userSession);
    void removeConnection(WebSocketConnection *connection);

    KestroServer *m_server;
    QSet<WebSocketConnection *> m_connections;
};

} // namespace http_request_processor_impl
