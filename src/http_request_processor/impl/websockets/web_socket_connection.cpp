#include "http_request_processor/impl/websockets/web_socket_connection.h"

#include "http_request_processor/impl/websockets/web_socket_closing.h"
#include "kestro_server_core/user_session.h"
#include "qtaux/qtaux_network/tcp_send_progress.h"
#include "tcp_connection/commit_gate.h"

#include <QtCore/QDebug>
#include <QtCore/QTimer>
#include <QtNetwork/QAbstractSocket>
#include <QtWebSockets/QWebSocket>

namespace http_request_processor_impl {

WebSocketConnection::WebSocketConnection(QWebSocket *socket, QAbstractSocket *transport, UserSession *userSession,
                                         Engine *engine, CommitGate *commitGate, const WebSocketLimits &limits,
                                         QObject *parent)
    : QObject(parent)
    , m_socket(socket)
    , m_userSession(userSession)
    , m_eventMapper(engine, userSession->userId())
    , m_commitGate(commitGate)
    , m_maxUnsentBytes(limits.maxUnsentEventBytes)
    , m_closeTimeoutMs(limits.closeTimeoutMs)
    , m_sendStallTimeoutMs(limits.sendStallTimeoutMs)
    , m_transport(transport)
    , m_frameReader(kMaxIncomingWebSocketMessageSize, limits.incomingDataBurstBytes, limits.incomingDataBytesPerSecond)
{
    m_socket->setParent(this);
    connect(m_socket, &QWebSocket::disconnected, this, &WebSocketConnection::disconnected);
    if (transport) {
        // What the client sends is read here, not by the library, which
        // would take frames the protocol forbids (unmasked ones among them).
        disconnect(transport, &QIODevice::readyRead, nullptr, nullptr);
        connect(transport, &QIODevice::readyRead, this, &WebSocketConnection::onTransportReadyRead);
        if (transport->bytesAvailable() > 0) {
            QMetaObject::invokeMethod(this, &WebSocketConnection::onTransportReadyRead, Qt::QueuedConnection);
        }
    }
}

void WebSocketConnection::onTransportReadyRead()
{
    if (!m_transport) {
        return;
    }
    char buffer[16384];
    while (m_transport->bytesAvailable() > 0) {
        // After a close or a broken frame the rest is dropped unread, up to a
        // bound: a client that goes on sending is then held back by TCP until
        // the close ends the socket.
        if (m_frameReader.hasEnded() && m_droppedBytes >= kMaxDroppedBytesAfterWebSocketEnd) {
            break;
        }
        const qint64 count = m_transport->read(buffer, sizeof(buffer));
        if (count <= 0) {
            return;
        }
        if (m_frameReader.hasEnded()) {
            m_droppedBytes += count;
            continue;
        }
        for (const WebSocketFrameReader::Frame &frame : m_frameReader.read(buffer, count)) {
            onFrame(frame);
        }
    }
    // A client that pings and never reads the answers falls behind like one
    // that never reads its events.
    checkUnsentBytes();
}

void WebSocketConnection::onFrame(const WebSocketFrameReader::Frame &frame)
{
    switch (frame.kind) {
    case WebSocketFrameReader::Kind::Ping: {
        if (m_isClosing) {
            return;
        }
        QByteArray pong;
        pong.append(char(0x8A));
        pong.append(char(frame.payload.size()));
        pong.append(frame.payload);
        m_transport->write(pong);
        watchSendProgress();
        return;
    }
    case WebSocketFrameReader::Kind::Pong:
        return;
    case WebSocketFrameReader::Kind::Close:
        // The client's close is answered (unless ours went first) and the connection ends.
        if (!m_isClosing) {
            m_isClosing = true;
            m_socket->close(frame.closeCode == 1005 ? QWebSocketProtocol::CloseCodeNormal
                                                    : QWebSocketProtocol::CloseCode(frame.closeCode));
        }
        m_transport->disconnectFromHost();
        return;
    case WebSocketFrameReader::Kind::Failure:
        qWarning().noquote() << "Closing an event stream of user" << userId() << "that broke the protocol:"
                             << frame.reason;
        // A client that does not read the close is cut off after the time-out.
        close(QWebSocketProtocol::CloseCode(frame.closeCode), QString::fromLatin1(frame.reason));
        m_transport->disconnectFromHost();
        return;
    }
}

qint64 WebSocketConnection::unsentBytes() const
{
    return m_socket->bytesToWrite() + m_heldBytes;
}

void WebSocketConnection::onEngineEvent(const EngineEvent &event, JsonEventMappingCache &cache)
{
    if (m_isClosing || !m_userSession) {
        return;
    }
    // Checked once per change, so that the events of one change (a large
    // message, then its room) reach a client that reads, however long.
    checkUnsentBytes();
    if (m_isClosing) {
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

void WebSocketConnection::onServerStopping()
{
    close(QWebSocketProtocol::CloseCodeGoingAway, QStringLiteral("Server is stopping"));
}

void WebSocketConnection::send(const QString &text)
{
    if (!m_commitGate || m_commitGate->isOpen()) {
        m_socket->sendTextMessage(text);
        watchSendProgress();
        return;
    }
    const qint64 size = text.size();
    m_heldBytes += size;
    m_commitGate->pass(
        this,
        [this, text, size] {
            m_heldBytes -= size;
            if (!m_isClosing) {
                m_socket->sendTextMessage(text);
                watchSendProgress();
            }
        },
        [this, size] {
            m_heldBytes -= size;
            close(QWebSocketProtocol::CloseCodeBadOperation, QStringLiteral("Events were lost"));
        });
}

void WebSocketConnection::checkUnsentBytes()
{
    if (!m_isClosing && unsentBytes() > m_maxUnsentBytes) {
        closeFallenBehind();
    }
}

void WebSocketConnection::closeFallenBehind()
{
    if (m_isClosing) {
        return;
    }
    qWarning().noquote() << "Closing an event stream of user" << userId() << "that does not read:" << unsentBytes()
                         << "bytes wait for it";
    close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("Too many unsent events"));
}

void WebSocketConnection::watchSendProgress()
{
    if (m_isClosing || !m_transport || m_sendStallTimeoutMs <= 0) {
        return;
    }
    if (!m_sendProgressTimer) {
        m_sendProgressTimer = new QTimer(this);
        // A few looks per time-out: a stall is noticed at most a quarter late.
        m_sendProgressTimer->setInterval(qMax(1, m_sendStallTimeoutMs / 4));
        connect(m_sendProgressTimer, &QTimer::timeout, this, &WebSocketConnection::checkSendProgress);
    }
    if (m_sendProgressTimer->isActive()) {
        return;
    }
    const TcpSendProgress progress = TcpSendProgress::read(m_transport->socketDescriptor());
    if (progress.isNull()) {
        return;
    }
    m_acknowledgedBytes = progress.acknowledgedBytes();
    m_sendStall.start();
    m_sendProgressTimer->start();
}

void WebSocketConnection::checkSendProgress()
{
    const TcpSendProgress progress =
        m_transport ? TcpSendProgress::read(m_transport->socketDescriptor()) : TcpSendProgress();
    if (m_isClosing || progress.isNull()) {
        m_sendProgressTimer->stop();
        return;
    }
    // Events kept at the commit gate do not count: they wait for the server.
    const qint64 waiting = m_socket->bytesToWrite() + progress.waitingBytes();
    if (waiting == 0) {
        m_sendProgressTimer->stop();
        return;
    }
    if (progress.acknowledgedBytes() != m_acknowledgedBytes) {
        m_acknowledgedBytes = progress.acknowledgedBytes();
        m_sendStall.start();
        return;
    }
    if (m_sendStall.hasExpired(m_sendStallTimeoutMs)) {
        qWarning().noquote() << "Closing an event stream of user" << userId() << "that has read nothing for"
                             << m_sendStall.elapsed() / 1000 << "s:" << waiting << "bytes wait for it";
        close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("Too many unsent events"));
    }
}

void WebSocketConnection::close(QWebSocketProtocol::CloseCode closeCode, const QString &reason)
{
    if (m_isClosing) {
        return;
    }
    m_isClosing = true;
    if (m_sendProgressTimer) {
        m_sendProgressTimer->stop();
    }
    closeWebSocket(m_socket, closeCode, reason, m_closeTimeoutMs);
}

} // namespace http_request_processor_impl
