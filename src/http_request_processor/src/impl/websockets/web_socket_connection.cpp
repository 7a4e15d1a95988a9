/*
 * Pushes one user's mapped engine events to a client socket and tears the stream down when the
 * session ends or events are lost. Events are mapped by m_eventMapper, then sent at once while the
 * commit gate is open, or queued behind the gate otherwise. The first close sets m_isClosing,
 * which silences every later event, including texts already queued in the gate.
 */
#include "http_request_processor/src/impl/websockets/web_socket_connection.h"

#include "http_request_processor/src/impl/websockets/web_socket_closing.h"
#include "kestro_server_core/src/user_session.h"
#include "tcp_connection/src/commit_gate.h"

#include <QtWebSockets/QWebSocket>

namespace http_request_processor_impl {

WebSocketConnection::WebSocketConnection(QWebSocket *socket, UserSession *userSession, Engine *engine,
                                         CommitGate *commitGate, QObject *parent)
    : QObject(parent)
    , m_socket(socket)
    , m_userSession(userSession)
    , m_eventMapper(engine, userSession->userId())
    , m_commitGate(commitGate)
{
    // Parenting the socket makes this object its owner, so deleting the connection deletes the
    // socket too.
    m_socket->setParent(this);
    connect(m_socket, &QWebSocket::disconnected, this, &WebSocketConnection::disconnected);
}

void WebSocketConnection::onEngineEvent(const EngineEvent &event, JsonEventMappingCache &cache)
{
    if (m_isClosing || !m_userSession) {
        return;
    }
    for (const JsonEvent &jsonEvent : m_eventMapper.map(event, cache)) {
        send(jsonEvent.toJsonText());
    }
}

void WebSocketConnection::onUserSessionEnded()
{
    close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("Authentication failed"));
}

void WebSocketConnection::send(const QString &text)
{
    // With no gate, or an open one, the text goes out in this turn; only a closed gate defers it.
    if (!m_commitGate || m_commitGate->isOpen()) {
        m_socket->sendTextMessage(text);
        return;
    }
    m_commitGate->pass(
        this,
        [this, text] {
            if (!m_isClosing) {
                m_socket->sendTextMessage(text);
            }
        },
        [this] { close(QWebSocketProtocol::CloseCodeBadOperation, QStringLiteral("Events were lost")); });
}

void WebSocketConnection::close(QWebSocketProtocol::CloseCode closeCode, const QString &reason)
{
    if (m_isClosing) {
        return;
    }
    m_isClosing = true;
    closeWebSocket(m_socket, closeCode, reason);
}

} // namespace http_request_processor_impl
