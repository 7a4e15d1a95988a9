#include "http_request_processor/impl/websockets/web_socket_handshakes.h"

#include "http_request_processor/impl/websockets/web_socket_upgrade_check.h"

#include <QtCore/QDebug>
#include <QtCore/QTimer>
#include <QtNetwork/QTcpSocket>
#include <QtWebSockets/QWebSocket>

namespace http_request_processor_impl {

WebSocketHandshakes::WebSocketHandshakes(QObject *parent)
    : QObject(parent)
{
}

void WebSocketHandshakes::watch(QTcpSocket *socket, qint64 maxHeadBytes, int timeoutMs)
{
    if (!socket || m_deadlines.contains(socket)) {
        return;
    }
    socket->setReadBufferSize(maxHeadBytes);
    auto *deadline = new QTimer(socket);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, this, [this, socket] {
        qWarning() << "Closing an event stream connection whose upgrade request did not come in time";
        forget(socket);
        // The library deletes the socket once it is disconnected.
        socket->abort();
    });
    connect(socket, &QObject::destroyed, this, [this, socket] { m_deadlines.remove(socket); });
    m_deadlines.insert(socket, deadline);
    deadline->start(timeoutMs);
    connect(socket, &QIODevice::readyRead, this, [this, socket, maxHeadBytes] { checkHead(socket, maxHeadBytes); });
    checkHead(socket, maxHeadBytes);
}

void WebSocketHandshakes::checkHead(QTcpSocket *socket, qint64 maxHeadBytes)
{
    const QByteArray waiting = socket->peek(maxHeadBytes);
    const qsizetype end = waiting.indexOf("\r\n\r\n");
    if (end < 0) {
        if (waiting.size() >= maxHeadBytes) {
            refuse(socket, 431);
        }
        return;
    }
    disconnect(socket, &QIODevice::readyRead, this, nullptr);
    const int status = WebSocketUpgradeCheck::refusalStatus(waiting.left(end + 4));
    if (status != 0) {
        refuse(socket, status);
        return;
    }
    emit headComplete(socket);
}

void WebSocketHandshakes::refuse(QTcpSocket *socket, int status)
{
    qWarning() << "Answering" << status << "to an event stream upgrade request";
    disconnect(socket, &QIODevice::readyRead, this, nullptr);
    // The deadline stays: a client that does not take its answer is cut off.
    socket->skip(socket->bytesAvailable());
    connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
    socket->write(WebSocketUpgradeCheck::refusal(status));
    socket->disconnectFromHost();
}

QTcpSocket *WebSocketHandshakes::take(const QWebSocket *webSocket, qint64 readBufferBytes)
{
    // The WebSocket reports the addresses of the socket it took over.
    for (auto it = m_deadlines.cbegin(); it != m_deadlines.cend(); ++it) {
        QTcpSocket *socket = it.key();
        if (socket->peerPort() == webSocket->peerPort() && socket->localPort() == webSocket->localPort()
            && socket->peerAddress() == webSocket->peerAddress()
            && socket->localAddress() == webSocket->localAddress()) {
            forget(socket);
            socket->setReadBufferSize(readBufferBytes);
            return socket;
        }
    }
    return nullptr;
}

void WebSocketHandshakes::forget(QTcpSocket *socket)
{
    QTimer *deadline = m_deadlines.take(socket);
    if (!deadline) {
        return;
    }
    disconnect(socket, &QObject::destroyed, this, nullptr);
    // Later: this may run inside the timer's own time-out.
    deadline->stop();
    deadline->deleteLater();
}

} // namespace http_request_processor_impl
