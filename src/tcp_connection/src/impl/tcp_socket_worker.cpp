/*
 * Turns one socket's bytes into messages and messages back into bytes, on the worker's thread.
 * Incoming bytes collect in m_inBuffer; whole frames are cut from it, decoded and emitted one by
 * one. A handshake among them sets whether outgoing messages may be compressed. Outgoing frames
 * wait in m_outBuffer until the socket takes them, with timed retries. Each read restarts the
 * silence timer, and the end of the connection is reported at most once.
 */
#include "tcp_connection/src/impl/tcp_socket_worker.h"

#include "client_server_protocol/src/handshake_request.h"
#include "qtaux/qtaux_core/src/prime/green_timer.h"
#include "qtaux/qtaux_core/src/serialization/data_frame.h"

#include <QtCore/QDebug>
#include <QtNetwork/QAbstractSocket>
#include <QtNetwork/QTcpSocket>

#include <algorithm>

namespace tcp_connection_impl {

TcpSocketWorker::TcpSocketWorker(QTcpSocket *socket)
    : m_socket(socket)
{
    // As a child, the socket moves with the worker when the worker is moved to its thread.
    m_socket->setParent(this);
}

TcpSocketWorker::~TcpSocketWorker()
{
    // The socket first: deleting it drops the TCP connection.
    delete m_socket;
    // Deleting the child first takes it out of the children list, so the QObject destructor does
    // not delete it again.
    m_socket = nullptr;
}

void TcpSocketWorker::init()
{
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);

    m_pingTimer = new GreenTimer(this);
    m_pingTimer->setSingleShot(true);
    m_pingTimer->setInterval(kPingTimeoutMs);
    connect(m_pingTimer, &GreenTimer::timeout, this, &TcpSocketWorker::onPingTimeout);
    // Each onSocketReadyRead restarts the timer, so it fires only after 31500 ms with no bytes at
    // all.
    m_pingTimer->start();

    connect(m_socket, &QTcpSocket::readyRead, this, &TcpSocketWorker::onSocketReadyRead);
    connect(m_socket, &QTcpSocket::disconnected, this, &TcpSocketWorker::onSocketDisconnectedFromHost);

    auto *firstRead = new GreenTimer(this);
    firstRead->setSingleShot(true);
    // The zero-delay timer runs this lambda from the thread's event loop once init() has returned.
    // It also picks up bytes that arrived before readyRead was connected.
    connect(firstRead, &GreenTimer::timeout, this, [this] {
        onSocketReadyRead();
        // The connection may have ended while the socket travelled to this
        // thread, before anything here listened: its end was told to no one.
        if (m_socket->state() == QAbstractSocket::UnconnectedState) {
            onSocketDisconnectedFromHost();
        }
    });
    // The single-shot timer deletes itself after its one timeout.
    connect(firstRead, &GreenTimer::timeout, firstRead, &QObject::deleteLater);
    firstRead->start(0);
}

bool TcpSocketWorker::offersCompression(const QList<qint16> &networkMessageTypesSupportedByClient)
{
    const qint16 mark = client_server_protocol::NetworkMessageType::NetworkMessageWithCompressedArgsDataMark;
    // lower_bound needs the list in ascending order. Take {1, 2, mark}: the search lands on mark
    // and the result is true. Take {1, 2}: the search reaches cend() and the result is false.
    const auto it = std::lower_bound(networkMessageTypesSupportedByClient.cbegin(),
                                     networkMessageTypesSupportedByClient.cend(), mark);
    return it != networkMessageTypesSupportedByClient.cend() && *it == mark;
}

void TcpSocketWorker::onSocketReadyRead()
{
    // Any bytes count as life, even part of a frame.
    m_pingTimer->start();
    m_inBuffer.append(m_socket->readAll());
    for (;;) {
        const DataFrame frame = DataFrame::readFrom(&m_inBuffer, kMaxFrameDataLength);
        if (frame.isNull()) {
            // Whatever readFrom leaves in m_inBuffer waits for the next readyRead.
            break;
        }
        client_server_protocol::NetworkMessage *message =
            client_server_protocol::NetworkMessage::createFromByteArray(frame.data());
        if (!message) {
            qCritical() << "Cannot create NetworkMessage from DataFrame.";
            // A frame that will not decode is skipped, and the frames after it are still read.
            continue;
        }
        if (message->type() == client_server_protocol::NetworkMessageType::HandshakeRequest) {
            const auto *handshake = static_cast<const client_server_protocol::HandshakeRequest *>(message);
            // Each handshake overwrites the flag, so a later one can turn compression off again.
            m_isNetworkMessageCompressionAllowed = offersCompression(handshake->networkMessageTypesSupportedByClient());
        }
        emit networkMessageCreated(message);
    }
    // Most reads hold whole frames: an idle connection keeps no buffer.
    if (m_inBuffer.isEmpty()) {
        // Assigning a fresh array lets go of the capacity grown by a large frame.
        m_inBuffer = QByteArray();
    }
}

void TcpSocketWorker::sendToClient(
    const std::shared_ptr<const client_server_protocol::NetworkMessage> &networkMessage)
{
    if (m_socket->state() != QAbstractSocket::ConnectedState) {
        // A message for a socket that is not connected is dropped without a word.
        return;
    }
    const QByteArray frameBytes =
        DataFrame(networkMessage->toByteArray(m_isNetworkMessageCompressionAllowed)).toByteArray();
    // A TLS socket takes every write into its own buffer, so what waits for
    // the peer is both buffers together.
    const qint64 pending = qint64(m_outBuffer.size()) + m_socket->bytesToWrite();
    // The limit is 41943040 bytes. With 41942000 bytes pending and a 2000-byte frame the sum
    // passes it, so the connection is aborted instead.
    if (pending + frameBytes.size() > kOutBufferLimit) {
        qCritical() << "Unable to send networkMessage to client because m_outBuffer is full.";
        m_inBuffer.clear();
        m_outBuffer.clear();
        m_socket->abort();
        return;
    }
    m_outBuffer.append(frameBytes);
    flushOutBuffer();
}

void TcpSocketWorker::flushOutBuffer()
{
    if (m_outBuffer.isEmpty() || m_socket->state() != QAbstractSocket::ConnectedState) {
        return;
    }
    // write() may take fewer bytes than offered; only those are removed, which keeps the order of
    // bytes.
    const qint64 written = m_socket->write(m_outBuffer);
    if (written == -1) {
        qCritical() << "QTcpSocket write error.";
        return;
    }
    m_outBuffer.remove(0, written);
    if (!m_outBuffer.isEmpty()) {
        qDebug() << "Not all data has been sent to the client. Another flushOutBuffer call will be made.";
        auto *retry = new GreenTimer(this);
        retry->setSingleShot(true);
        connect(retry, &GreenTimer::timeout, this, &TcpSocketWorker::flushOutBuffer);
        connect(retry, &GreenTimer::timeout, retry, &QObject::deleteLater);
        // Each short write schedules its own retry 100 ms later.
        retry->start(kFlushRetryDelayMs);
    }
    // This asks the socket to hand its buffer to the system now rather than on a later event.
    m_socket->flush();
}

void TcpSocketWorker::onPingTimeout()
{
    qDebug() << "Ping timeout.";
    // Aborting drops the socket's unsent bytes, and both buffers go with them.
    m_socket->abort();
    m_inBuffer.clear();
    m_outBuffer.clear();
}

void TcpSocketWorker::onSocketDisconnectedFromHost()
{
    // Both the disconnected signal and init()'s first-read check can call this; the flag keeps it
    // to a single emit.
    if (m_disconnectionReported) {
        return;
    }
    m_disconnectionReported = true;
    qDebug() << "Disconnected From Host.";
    emit disconnectedFromHost();
}

} // namespace tcp_connection_impl
