#pragma once

#include "http_request_processor/impl/websockets/json_event_mapper.h"
#include "http_request_processor/impl/websockets/web_socket_frame_reader.h"
#include "http_request_processor/impl/websockets/web_socket_limits.h"
#include "kestro_server_core/user_session.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtWebSockets/QWebSocketProtocol>

class CommitGate;
class EngineEvent;
class QAbstractSocket;
class QTimer;
class QWebSocket;

namespace http_request_processor_impl {

// One accepted client of the event stream: sends the events of its user as
// text messages. Of what the client sends it reads only the control frames
// (answers pings, completes a close); a frame that breaks the protocol ends
// the stream with its close code (1002, 1007, 1009) at once, and so do data
// frames beyond a small allowance (1008). Owns its socket. Keeps the session only
// as a guarded pointer: once the session ends (logout, expiry), the stream
// is closed with 1008 "Authentication failed" and sends nothing more.
//
// Every event passes the server's commit gate, so nothing announced leaves
// before its writes are committed; when they are lost instead, the stream is
// closed (1011), and the client reloads on reconnecting.
//
// What waits for the client (the socket's unsent bytes and the events kept
// at the gate) is bounded: a client that is more than the limit behind when
// the next change comes, or when it has sent something the library answers,
// is closed with 1008 "Too many unsent events", and a close it does not
// complete in time aborts the socket, so its memory is freed either way. At
// most the limit and the events of one change wait for a client. A client
// that leaves bytes waiting (in the socket or the system) and acknowledges
// none of them for the stall time-out is closed the same way, so one that
// stops reading is released even when no more events come for it.
//
// Made and owned by the WebSocketServer. Main thread only.
class WebSocketConnection : public QObject
{
    Q_OBJECT

public:
    // transport is the socket under the WebSocket, when known: what the
    // client sends is read from it here, and the answers to its pings are
    // checked against the limit too.
    WebSocketConnection(QWebSocket *socket, QAbstractSocket *transport, UserSession *userSession, Engine *engine,
                        CommitGate *commitGate, const WebSocketLimits &limits, QObject *parent);

    QWebSocket *socket() const { return m_socket; }
    // Null once the session has ended.
    UserSession *userSession() const { return m_userSession; }
    qint64 userId() const { return m_eventMapper.userId(); }
    // Bytes that wait for the client: the socket's and those of kept events.
    qint64 unsentBytes() const;

    // Maps the event for this user and sends the result, in order.
    void onEngineEvent(const EngineEvent &event, JsonEventMappingCache &cache);

    // The session is ending: close, send nothing more.
    void onUserSessionEnded();
    // The server stops: close with 1001 "Server is stopping", send nothing more.
    void onServerStopping();

signals:
    // The socket is disconnected; the owner removes and deletes the connection.
    void disconnected();

private:
    void onTransportReadyRead();
    void onFrame(const WebSocketFrameReader::Frame &frame);
    void send(const QString &text);
    // Closes the stream when more than the limit waits for it.
    void checkUnsentBytes();
    void closeFallenBehind();
    // Watches, while bytes may wait, whether the client takes any of them.
    void watchSendProgress();
    void checkSendProgress();
    void close(QWebSocketProtocol::CloseCode closeCode, const QString &reason);

    QWebSocket *m_socket;
    QPointer<UserSession> m_userSession;
    JsonEventMapper m_eventMapper;
    CommitGate *m_commitGate;
    const qint64 m_maxUnsentBytes;
    const int m_closeTimeoutMs;
    const int m_sendStallTimeoutMs;
    QTimer *m_sendProgressTimer = nullptr;
    // Since when the client has acknowledged nothing of what waits for it.
    QElapsedTimer m_sendStall;
    quint64 m_acknowledgedBytes = 0;
    // The texts kept at the commit gate, counted as one byte a character.
    qint64 m_heldBytes = 0;
    bool m_isClosing = false;
    QPointer<QAbstractSocket> m_transport;
    WebSocketFrameReader m_frameReader;
    // What the client sent after the reader ended.
    qint64 m_droppedBytes = 0;
};

} // namespace http_request_processor_impl
