#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QPointer>

class KestroServer;
class QTcpSocket;

// Tells HTTP from the binary protocol on a socket the listener accepted: it
// peeks (without consuming) at up to 8 bytes on the turn after it is made, on
// every readyRead and every second; bytes that begin with an HTTP method name
// make the socket go to KestroServer::httpRequest, anything else to the
// connection pool. While the bytes are only the start of a method name it
// waits for more. The hand-over runs at a later turn of the event loop, after
// the receiver is gone, so no receiver code touches the socket once its new
// owner has it.
// A socket that shows no byte for 10 s (also one stuck in its TLS
// handshake) or disconnects first is deleted with the receiver.
//
// Main thread only. Made without a parent; deletes itself, at the latest
// together with the server.
class TcpSocketReceiver : public QObject
{
public:
    static constexpr int kPeekSize = 8;
    static constexpr int kRecheckIntervalMs = 1000;
    static constexpr int kGiveUpTimeoutMs = 10000;

    TcpSocketReceiver(QTcpSocket *socket, KestroServer *server);
    // Deletes the socket unless it was handed over.
    ~TcpSocketReceiver() override;

    void checkSocket();

    // Whether bytes begin with one of the HTTP method names (case-sensitive,
    // the whole name present).
    static bool startsWithHttpMethod(const QByteArray &bytes);
    // Whether bytes are the beginning of an HTTP method name, not yet whole.
    static bool mayStillBeHttpMethod(const QByteArray &bytes);

private:
    QTcpSocket *m_socket;
    QPointer<KestroServer> m_server;
};
