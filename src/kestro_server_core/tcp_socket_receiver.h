#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QPointer>

class KestroServer;
class QTcpSocket;

// Tells the binary protocol from HTTP on a socket the listener accepted: it
// peeks (without consuming) at up to 8 bytes on the turn after it is made, on
// every readyRead and every second; bytes that begin with the data-frame
// signature make the socket go to the connection pool, anything else to
// KestroServer::httpRequest, whose web front answers what is not HTTP with
// an error status and closes. While the bytes are only the start of the
// signature it waits for more. The hand-over runs at a later turn of the
// event loop, after the receiver is gone, so no receiver code touches the
// socket once its new owner has it.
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

    // Whether bytes begin with the whole data-frame signature.
    static bool startsWithDataFrame(const QByteArray &bytes);
    // Whether bytes are the beginning of the signature, not yet whole.
    static bool mayStillBeDataFrame(const QByteArray &bytes);

private:
    QTcpSocket *m_socket;
    QPointer<KestroServer> m_server;
};
