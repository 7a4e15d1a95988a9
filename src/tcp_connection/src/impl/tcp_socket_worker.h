#pragma once

#include "client_server_protocol/src/network_message.h"

#include <QtCore/QByteArray>
#include <QtCore/QObject>

#include <memory>

class GreenTimer;
class QTcpSocket;

namespace tcp_connection_impl {

// The byte work of one binary-protocol connection, on a socket worker thread:
// reads the socket, cuts frames, decodes messages, notes from the client's
// handshake whether it accepts compressed messages, encodes and writes
// outgoing messages and closes a connection silent for 31.5 s.
//
// Threads: made in the main thread by its TcpConnection, then moved with its
// socket to a worker thread; from init() on every member is touched only
// there. It talks to the main thread only through its two signals and the
// queued sendToClient call.
class TcpSocketWorker : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaxFrameDataLength = 8388608;
    static constexpr int kPingTimeoutMs = 31500;
    static constexpr qint64 kOutBufferLimit = 41943040;
    static constexpr int kFlushRetryDelayMs = 100;

    // Takes the socket as its child; connects nothing yet.
    explicit TcpSocketWorker(QTcpSocket *socket);
    ~TcpSocketWorker() override;

    // On the worker thread, once, after the move: low delay, silence timer,
    // socket signals, and a first read of bytes already waiting (a socket
    // that ended before then is reported disconnected after that read).
    void init();
    // Encodes (or takes the bytes another worker already encoded for the
    // same message), frames and writes the message. When the bytes waiting
    // for the peer (ours and the socket's) would pass the out-buffer limit,
    // the message is dropped and the connection aborted: a client that reads
    // nothing cannot make the server buffer without bound.
    void sendToClient(const std::shared_ptr<const client_server_protocol::NetworkMessage> &networkMessage);
    void onPingTimeout();

    // Whether 0x7F00 is in a list read as ascending (binary search).
    static bool offersCompression(const QList<qint16> &networkMessageTypesSupportedByClient);

signals:
    // A decoded heap message; the receiver owns it.
    void networkMessageCreated(client_server_protocol::NetworkMessage *networkMessage);
    void disconnectedFromHost();

private slots:
    void onSocketReadyRead();
    void flushOutBuffer();
    void onSocketDisconnectedFromHost();

private:
    QTcpSocket *m_socket;
    bool m_isNetworkMessageCompressionAllowed = false;
    QByteArray m_inBuffer;
    QByteArray m_outBuffer;
    GreenTimer *m_pingTimer = nullptr;
    bool m_disconnectionReported = false;
};

} // namespace tcp_connection_impl
