#include "http_request_processor/impl/websockets/web_socket_handshakes.h"

#include "http_request_processor/impl/websockets/web_socket_limits.h"
#include "http_request_processor/impl/websockets/web_socket_upgrade_check.h"
#include "web_server_kit/http_server_core/http_server.h"

#include <QtCore/QDebug>
#include <QtCore/QTimer>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpSocket>
#include <QtWebSockets/QWebSocket>

#include <sys/socket.h>

#include <memory>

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
    // Ours until the library accepts it: a socket that leaves, times out or
    // is refused before then would otherwise be held by no one.
    socket->setParent(this);
    connect(socket, &QAbstractSocket::disconnected, this, [socket] { socket->deleteLater(); });
    auto *deadline = new QTimer(socket);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, this, [this, socket] {
        qWarning() << "Closing an event stream connection whose upgrade request did not come in time";
        forget(socket);
        socket->abort();
        socket->deleteLater();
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

void WebSocketHandshakes::refuse(QTcpSocket *socket, int status, const QString &errorText)
{
    qWarning() << "Answering" << status << "to an event stream upgrade request";
    forget(socket);
    disconnect(socket, &QIODevice::readyRead, this, nullptr);
    // Kept until it goes, so that nothing lingering outlives this object.
    socket->setParent(this);
    connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
    // Closing with unread bytes would send a reset, which can destroy the
    // answer before the client reads it: the sending side ends once the
    // answer is out, what the client still sends is dropped up to a bound
    // (beyond it TCP holds the client back), and the socket goes at the
    // latest when the lingering time ends.
    auto dropped = std::make_shared<qint64>(socket->skip(socket->bytesAvailable()));
    connect(socket, &QIODevice::readyRead, socket, [socket, dropped] {
        if (*dropped <= kMaxRefusedUpgradeDropBytes) {
            *dropped += socket->skip(socket->bytesAvailable());
        }
    });
    auto endSending = [socket] {
        if (socket->bytesToWrite() > 0) {
            return;
        }
        if (socket->metaObject()->indexOfMethod("shutdownWrite()") >= 0) {
            QMetaObject::invokeMethod(socket, "shutdownWrite", Qt::DirectConnection);
        } else if (socket->socketDescriptor() >= 0) {
            ::shutdown(int(socket->socketDescriptor()), SHUT_WR);
        }
    };
    connect(socket, &QIODevice::bytesWritten, socket, endSending);
    socket->write(WebSocketUpgradeCheck::refusal(status, errorText));
    const QHostAddress client = socket->peerAddress();
    if (m_lingerBound && !m_lingerBound->beginLingeringClose(client)) {
        qDebug() << "Closing a refused event stream upgrade at once: too many linger";
        // What the system still holds of the answer leaves before the close
        // unless the client does not read.
        socket->flush();
        if (socket->bytesToWrite() > 0) {
            socket->abort();
        } else {
            socket->disconnectFromHost();
        }
        socket->deleteLater();
        return;
    }
    if (m_lingerBound) {
        connect(socket, &QObject::destroyed, m_lingerBound,
                [bound = m_lingerBound, client] { bound->endLingeringClose(client); });
    }
    QTimer::singleShot(kRefusedUpgradeLingerMs, socket, [socket] { socket->abort(); });
    endSending();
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
            // The WebSocket owns it now, unless the library chose otherwise.
            if (socket->parent() == this) {
                socket->setParent(nullptr);
            }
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
    disconnect(socket, &QAbstractSocket::disconnected, this, nullptr);
    // Later: this may run inside the timer's own time-out.
    deadline->stop();
    deadline->deleteLater();
}

} // namespace http_request_processor_impl
