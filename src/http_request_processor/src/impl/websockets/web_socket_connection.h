#pragma once

#include "http_request_processor/src/impl/websockets/json_event_mapper.h"
#include "kestro_server_core/src/user_session.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtWebSockets/QWebSocketProtocol>

class CommitGate;
class EngineEvent;
class QWebSocket;

namespace http_request_processor_impl {

// One accepted client of the event stream: sends the events of its user as
// text messages and reads nothing. Owns its socket. Keeps the session only
// as a guarded pointer: once the session ends (logout, expiry), the stream
// is closed with 1008 "Authentication failed" and sends nothing more.
//
// Every event passes the server's commit gate, so nothing announced leaves
// before its writes are committed; when they are lost instead, the stream is
// closed (1011), and the client reloads on reconnecting.
//
// Made and owned by the WebSocketServer. Main thread only.
class WebSocketConnection : public QObject
{
    Q_OBJECT

public:
    WebSocketConnection(QWebSocket *socket, UserSession *userSession, Engine *engine, CommitGate *commitGate,
                        QObject *parent);

    QWebSocket *socket() const { return m_socket; }
    // Null once the session has ended.
    UserSession *userSession() const { return m_userSession; }
    qint64 userId() const { return m_eventMapper.userId(); }

    // Maps the event for this user and sends the result, in order.
    void onEngineEvent(const EngineEvent &event, JsonEventMappingCache &cache);

    // The session is ending: close, send nothing more.
    void onUserSessionEnded();

signals:
    // The socket is disconnected; the owner removes and deletes the connection.
    void disconnected();

private:
    void send(const QString &text);
    void close(QWebSocketProtocol::CloseCode closeCode, const QString &reason);

    QWebSocket *m_socket;
    QPointer<UserSession> m_userSession;
    JsonEventMapper m_eventMapper;
    CommitGate *m_commitGate;
    bool m_isClosing = false;
};

} // namespace http_request_processor_impl
