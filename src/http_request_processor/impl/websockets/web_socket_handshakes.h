#pragma once

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QString>

class HttpServer;
class QTcpSocket;
class QTimer;
class QWebSocket;

namespace http_request_processor_impl {

// The sockets of the event stream whose upgrade request has not been read
// yet. The library times out only the sockets it accepts itself, so this
// keeps the handed-over ones in check: while a socket waits, what is read of
// it is bounded (TCP holds the rest back), and a socket whose request is not
// complete by its deadline is aborted, however slowly its bytes came.
// Watched and refused sockets are its children until the library accepts
// them, so one that leaves, times out or is refused is deleted, not held.
//
// A request head is judged whole before the library sees it
// (WebSocketUpgradeCheck): a good one goes on through headComplete, a bad or
// oversized one is answered with its status and the connection closed.
//
// Owned by the WebSocketServer. Main thread only.
class WebSocketHandshakes : public QObject
{
    Q_OBJECT

public:
    explicit WebSocketHandshakes(QObject *parent);

    // Bounds the read buffer of a socket just handed over, starts its
    // deadline and waits for its request head.
    void watch(QTcpSocket *socket, qint64 maxHeadBytes, int timeoutMs);

    // The socket under a WebSocket the library has just accepted, with its
    // deadline lifted and its read buffer set to readBufferBytes; null when
    // none of the watched ones is.
    QTcpSocket *take(const QWebSocket *webSocket, qint64 readBufferBytes);

    int count() const { return int(m_deadlines.size()); }

    // Answers the socket's upgrade request with the status (and the error
    // text, when given, in the web API's JSON error form) and closes it: it
    // lingers for its client to read the answer while the HTTP server's bound
    // of lingering connections allows (setLingerBound), else it is flushed
    // and closed at once.
    void refuse(QTcpSocket *socket, int status, const QString &errorText = QString());

    // Refused sockets linger within the bounds of this server's lingering
    // connections, per client address and in all; without one (alone in a
    // test), each lingers.
    void setLingerBound(HttpServer *server) { m_lingerBound = server; }

signals:
    // The socket's upgrade request is whole and good; its bytes are unread.
    void headComplete(QTcpSocket *socket);

private:
    void checkHead(QTcpSocket *socket, qint64 maxHeadBytes);
    void forget(QTcpSocket *socket);

    QHash<QTcpSocket *, QTimer *> m_deadlines; // each timer a child of its socket
    HttpServer *m_lingerBound = nullptr;
};

} // namespace http_request_processor_impl
