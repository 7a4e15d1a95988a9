#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QString>

class QTcpSocket;

namespace http_request_processor_impl {

// Tells, from the first bytes of a connection, whether the client asks for the
// event stream ("GET <events path> ") or speaks plain HTTP, and hands the
// socket on through exactly one of the two signals. The bytes are only peeked:
// the receiver reads them again.
//
// The decision comes as soon as the waiting bytes either hold the whole prefix
// or can no longer start it (so a short request such as "GET / HTTP/1.0" is
// decided at once), always in a later event-loop turn than the bytes' arrival.
// A socket still undecided after kUndecidedTimeoutMs, or closed by its peer
// before the decision, is closed and deleted here.
//
// Main thread only.
class SocketTypeDetector : public QObject
{
    Q_OBJECT

public:
    static constexpr int kUndecidedTimeoutMs = 10000;

    SocketTypeDetector(const QString &eventsPath, QObject *parent);

    const QString &eventsPath() const { return m_eventsPath; }

    // Starts watching the socket, which it owns until it emits it.
    void detect(QTcpSocket *socket);

signals:
    void newTcpSocketConnection(QTcpSocket *socket);
    void newWebSocketConnection(QTcpSocket *socket);

private:
    enum class Decision { Undecided, Http, WebSocket };

    Decision decide(QTcpSocket *socket) const;

    QString m_eventsPath;
    QByteArray m_prefix;
};

} // namespace http_request_processor_impl
