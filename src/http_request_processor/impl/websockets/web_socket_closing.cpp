/*
 * Closes WebSocket sockets: the handshake is started, and a timer parented to the socket aborts it
 * if the peer has not finished within the time-out.
 */
#include "http_request_processor/impl/websockets/web_socket_closing.h"

#include <QtCore/QTimer>
#include <QtWebSockets/QWebSocket>

namespace http_request_processor_impl {

void closeWebSocket(QWebSocket *socket, QWebSocketProtocol::CloseCode closeCode, const QString &reason, int timeoutMs)
{
    if (socket->state() == QAbstractSocket::UnconnectedState) {
        return;
    }
    socket->close(closeCode, reason);
    QTimer::singleShot(timeoutMs, socket, [socket] { socket->abort(); });
}

void closeAndReleaseWebSocket(QWebSocket *socket, QWebSocketProtocol::CloseCode closeCode, const QString &reason,
                              int timeoutMs)
{
    if (socket->state() == QAbstractSocket::UnconnectedState) {
        socket->deleteLater();
        return;
    }
    // Connected before closing, so the disconnect that the close or the abort leads to is not
    // missed.
    QObject::connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
    closeWebSocket(socket, closeCode, reason, timeoutMs);
}

} // namespace http_request_processor_impl
