#pragma once

#include "client_server_protocol/core/network_message.h"
#include "tcp_connection/impl/inbound_limits.h"
#include "tcp_connection/impl/outbound_limits.h"
#include "tcp_connection/impl/outgoing_message.h"

#include <QtCore/QByteArray>
#include <QtCore/QObject>

#include <deque>
#include <memory>

class GreenTimer;
class QTcpSocket;

namespace tcp_connection_impl {

class InboundQueue;
class OutboundQueue;

// The byte work of one binary-protocol connection, on a socket worker thread:
// reads the socket, cuts frames, decodes messages, decides from the client's
// handshake whether it accepts compressed messages (and tells its connection
// with that message), encodes and writes outgoing messages and closes a
// connection silent for 31.5 s.
//
// Inbound bounds (inbound_limits.h): decoded messages go to the connection's
// InboundQueue; while it holds as many as the connection's state allows, the
// worker reads nothing more, so the socket's bounded read buffer fills and
// TCP holds the client back. A connection is closed when more than one
// largest frame has come without completing a frame (bytes without a frame
// start, or damaged frames), when a frame is not complete within its
// deadline from its first byte, or when, before login and with nothing left
// to handle, it announces a frame larger than a connection without a session
// may send.
//
// Outbound bounds (outbound_limits.h): after each take and whenever the
// socket passes bytes on, the worker reports to the OutboundQueue what it and
// the socket still keep for the peer, and since when the socket refuses
// bytes (a client that reads all it is given empties it again and again,
// one behind does not); a report that lets held requests go on wakes the
// main thread. While reading is paused, the peer taking our bytes
// counts as a sign of life for the silence time-out: its pings may be among
// the bytes left unread. The socket is given one slice of the waiting frames
// at a time, while it holds less than one for the system, so the bytes a
// slow client leaves unread wait once, in the frames, not again in the
// socket's growing buffers.
//
// When the connection pays for the budget of all connections
// (outbound_budget.h), shedEvents() drops the framed events not handed to
// the socket yet, except the rest of a frame the socket has begun, keeps the
// answers in their order and queues a DataSyncRequiredEvent behind them;
// once the socket has that notice the queue takes events again.
//
// Threads: made in the main thread by its TcpConnection, then moved with its
// socket to a worker thread; from init() on every member is touched only
// there. It talks to the main thread through its signals, the queues
// (each with its own lock) and the queued writeOutbound, resumeReading and
// onLoggedIn calls.
class TcpSocketWorker : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaxFrameDataLength = inbound_limits::kMaxFrameDataLength;
    static constexpr int kPingTimeoutMs = 31500;
    static constexpr qint64 kOutBufferLimit = outbound_limits::kMaxUnsentBytes;
    static constexpr int kFlushRetryDelayMs = 100;
    // Frames at least this large wait in their own bytes, shared with their
    // message; smaller ones are gathered to share writes and TLS records.
    static constexpr qsizetype kOwnWriteFrameBytes = 64 * 1024;
    // The most the worker hands the socket at once, and only while the
    // socket holds less than this for the system.
    static constexpr qint64 kSocketSliceBytes = 256 * 1024;

    // Takes the socket as its child; connects nothing yet. Decoded messages
    // go to the queue, under the given limits.
    // Outgoing messages come from the outbound queue, under its limits.
    TcpSocketWorker(QTcpSocket *socket, std::shared_ptr<InboundQueue> inbound,
                    std::shared_ptr<OutboundQueue> outbound, const InboundLimits &limits,
                    const OutboundLimits &outboundLimits);
    ~TcpSocketWorker() override;

    // On the worker thread, once, after the move: low delay, silence timer,
    // socket signals, and a first read of bytes already waiting (a socket
    // that ended before then is reported disconnected after that read).
    void init();
    // Takes every message waiting in the outbound queue, queues their frames
    // (each framed once for all the connections it goes to; small frames
    // gathered, so that several share a write and a TLS record) and lets
    // each message go once its frame is queued, then hands the socket what
    // it takes. When the bytes waiting for the peer (ours and the socket's,
    // as pinnedBytes() counts them) would pass the out-buffer limit, the
    // messages are dropped and the
    // connection aborted: a client that reads nothing cannot make the
    // server buffer without bound. Queued from the main thread once per batch.
    void writeOutbound();
    void onPingTimeout();
    // Reads on after the main thread has handled enough of the waiting
    // messages (or the connection logged in). Queued from the main thread.
    void resumeReading();
    // The connection was bound to a user session: a frame begun before gets
    // the looser deadline, and reading goes on when the queue said so.
    void onLoggedIn(bool resume);
    // Drops the events waiting here for the peer and queues the notice to
    // synchronise again. Queued from the main thread after the queue's
    // shedEvents().
    void shedEvents();

    // Whether 0x7F00 is in a list read as ascending (binary search).
    static bool offersCompression(const QList<qint16> &networkMessageTypesSupportedByClient);

signals:
    // Messages wait in the queue and the main thread has no turn scheduled
    // for them.
    void networkMessagesQueued();
    // The main thread may handle the connection's held requests again.
    void outboundDrained();
    void disconnectedFromHost();

private slots:
    void onSocketReadyRead();
    void flushOutBuffer();
    void onSocketDisconnectedFromHost();
    void onFrameDeadline();
    void onSocketBytesWritten();

private:
    // One frame in m_outBuffer: its length, what it counts for in the budget
    // of all connections, and whether it is an event.
    struct OutFrame
    {
        qint64 bytes = 0;
        qint64 share = 0;
        bool isEvent = false;
        // For a frame kept in its message's bytes: this worker is one of its
        // holders until the socket has it all or it is dropped.
        OutgoingMessage::Holders holders;
    };

    // Appends a frame to m_outBuffer-like pieces: a large one on its own
    // (still shared with its message: true), small ones gathered (copied).
    static bool appendFrame(std::deque<QByteArray> *pieces, const QByteArray &frame);
    // Tells the queue what is kept for the peer; true when held requests
    // may go on.
    bool reportUnsent();
    // The socket took this many bytes from the front of m_outBuffer.
    void consumeOutBuffer(qint64 bytes);
    // What this worker and the socket keep for the peer, TLS records included.
    qint64 unsentBytes() const;
    // What the socket alone keeps.
    qint64 socketBytesToWrite() const;
    void dropOutBuffer();
    // After a flush: tells the queue when the socket began refusing bytes,
    // or that it took all.
    void noteRefusal();
    // This worker no longer keeps the frame's shared bytes.
    static void releaseFrame(OutFrame *frame);
    // What the kept frames and the socket cost this connection, as its
    // output limit counts them: its own bytes in full, a shared frame at
    // its part among those still holding it (OutgoingMessage::holders()).
    qint64 pinnedBytes() const;
    // Cuts and decodes frames from the buffer, reading the socket for more,
    // until the queue is full or the socket has nothing more.
    void readAndDecode();
    void decodeAndQueue(const QByteArray &frameData);
    // Before login: the announced length of the frame at the buffer's first
    // signature when it is too large for a connection without a session but
    // not for one with, else 0.
    qint64 oversizedPreLoginFrameLength() const;
    void updateFrameDeadline(bool frameCompleted);
    // Drops the connection at once (the socket reports its disconnection).
    void closeConnection();
    void closeForBytesWithoutFrame();
    void stopTimers();

    QTcpSocket *m_socket;
    bool m_isNetworkMessageCompressionAllowed = false;
    QByteArray m_inBuffer;
    // Framed bytes not yet given to the socket, in order: a large frame in
    // the bytes its message made, small ones gathered; the first
    // m_outBufferOffset bytes of the first piece the socket has.
    std::deque<QByteArray> m_outBuffer;
    qsizetype m_outBufferOffset = 0;
    qint64 m_outBufferBytes = 0;
    // The frames of m_outBuffer in order; the first m_outFrameOffset bytes
    // of the first one the socket has.
    std::deque<OutFrame> m_outFrames;
    qint64 m_outFrameOffset = 0;
    // The budget's count of the frames not handed to the socket yet, and
    // of the events among them.
    qint64 m_outShare = 0;
    qint64 m_outEventShare = 0;
    // Bytes handed to the socket since the start.
    qint64 m_handedBytes = 0;
    // m_handedBytes once the socket has the notice to synchronise again;
    // -1 while none waits.
    qint64 m_resyncNoticeEnd = -1;
    bool m_isFlushing = false;
    GreenTimer *m_pingTimer = nullptr;
    bool m_disconnectionReported = false;
    const std::shared_ptr<InboundQueue> m_inbound;
    const std::shared_ptr<OutboundQueue> m_outbound;
    const InboundLimits m_limits;
    const qint64 m_maxUnsentBytes;
    // Since when (OutboundQueue::clockMs()) the socket keeps refusing bytes;
    // -1 while it takes all it is given.
    qint64 m_refusingSinceMs = -1;
    // Bytes received since the last complete frame: the one being gathered,
    // garbage and damaged frames.
    qint64 m_bytesSinceLastFrame = 0;
    // Single shot, from the first byte of an incomplete frame.
    GreenTimer *m_frameTimer = nullptr;
    bool m_isReadingPaused = false;
    bool m_isClosed = false;
};

} // namespace tcp_connection_impl
