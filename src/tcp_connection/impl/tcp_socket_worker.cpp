#include "tcp_connection/impl/tcp_socket_worker.h"

#include "client_server_protocol/core/message_args_compression.h"
#include "client_server_protocol/session/handshake_request.h"
#include "client_server_protocol/synchronisation/data_sync_required_event.h"
#include "qtaux/qtaux_core/serialization/data_frame.h"
#include "qtaux/qtaux_core/timers/green_timer.h"
#include "tcp_connection/impl/inbound_queue.h"
#include "tcp_connection/impl/outbound_queue.h"

#include <QtCore/QDebug>
#include <QtCore/QtEndian>
#include <QtNetwork/QAbstractSocket>
#include <QtNetwork/QSslSocket>
#include <QtNetwork/QTcpSocket>

#include <algorithm>

namespace tcp_connection_impl {

TcpSocketWorker::TcpSocketWorker(QTcpSocket *socket, std::shared_ptr<InboundQueue> inbound,
                                 std::shared_ptr<OutboundQueue> outbound, const InboundLimits &limits,
                                 const OutboundLimits &outboundLimits)
    : m_socket(socket)
    , m_inbound(std::move(inbound))
    , m_outbound(std::move(outbound))
    , m_limits(limits)
    , m_maxUnsentBytes(outboundLimits.maxUnsentBytes)
{
    m_socket->setParent(this);
}

TcpSocketWorker::~TcpSocketWorker()
{
    // The frames' shared bytes are no longer held here.
    dropOutBuffer();
    // Then the socket, before the other members: deleting it drops the TCP
    // connection.
    delete m_socket;
    m_socket = nullptr;
}

void TcpSocketWorker::init()
{
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // What the socket keeps for us is bounded; the rest waits in the kernel.
    m_socket->setReadBufferSize(m_limits.socketReadBufferSize);

    m_pingTimer = new GreenTimer(this);
    m_pingTimer->setSingleShot(true);
    m_pingTimer->setInterval(kPingTimeoutMs);
    connect(m_pingTimer, &GreenTimer::timeout, this, &TcpSocketWorker::onPingTimeout);
    m_pingTimer->start();

    m_frameTimer = new GreenTimer(this);
    m_frameTimer->setSingleShot(true);
    connect(m_frameTimer, &GreenTimer::timeout, this, &TcpSocketWorker::onFrameDeadline);

    connect(m_socket, &QTcpSocket::readyRead, this, &TcpSocketWorker::onSocketReadyRead);
    connect(m_socket, &QTcpSocket::disconnected, this, &TcpSocketWorker::onSocketDisconnectedFromHost);
    connect(m_socket, &QTcpSocket::bytesWritten, this, &TcpSocketWorker::onSocketBytesWritten);
    if (auto *tlsSocket = qobject_cast<QSslSocket *>(m_socket)) {
        connect(tlsSocket, &QSslSocket::encryptedBytesWritten, this, &TcpSocketWorker::onSocketBytesWritten);
    }

    auto *firstRead = new GreenTimer(this);
    firstRead->setSingleShot(true);
    connect(firstRead, &GreenTimer::timeout, this, [this] {
        onSocketReadyRead();
        // The connection may have ended while the socket travelled to this
        // thread, before anything here listened: its end was told to no one.
        if (m_socket->state() == QAbstractSocket::UnconnectedState) {
            onSocketDisconnectedFromHost();
        }
    });
    connect(firstRead, &GreenTimer::timeout, firstRead, &QObject::deleteLater);
    firstRead->start(0);
}

bool TcpSocketWorker::offersCompression(const QList<qint16> &networkMessageTypesSupportedByClient)
{
    const qint16 mark = client_server_protocol::NetworkMessageType::NetworkMessageWithCompressedArgsDataMark;
    const auto it = std::lower_bound(networkMessageTypesSupportedByClient.cbegin(),
                                     networkMessageTypesSupportedByClient.cend(), mark);
    return it != networkMessageTypesSupportedByClient.cend() && *it == mark;
}

void TcpSocketWorker::onSocketReadyRead()
{
    m_pingTimer->start();
    readAndDecode();
}

void TcpSocketWorker::resumeReading()
{
    if (!m_isReadingPaused || m_isClosed) {
        return;
    }
    m_isReadingPaused = false;
    // Bytes held back while paused are the client's, not its silence.
    m_pingTimer->start();
    readAndDecode();
}

void TcpSocketWorker::onLoggedIn(bool resume)
{
    if (m_isClosed) {
        return;
    }
    if (m_frameTimer && m_frameTimer->isActive()) {
        m_frameTimer->start(m_limits.frameDeadlineMs);
    }
    if (resume) {
        resumeReading();
    }
}

void TcpSocketWorker::readAndDecode()
{
    if (m_isClosed || m_isReadingPaused) {
        return;
    }
    bool frameCompleted = false;
    for (;;) {
        if (m_inbound->pauseIfFull()) {
            m_isReadingPaused = true;
            break;
        }
        const bool isLoggedIn = m_inbound->isLoggedIn();
        const int maxDataLength = isLoggedIn ? m_limits.maxFrameDataLength : m_limits.preLoginMaxFrameDataLength;
        if (!isLoggedIn) {
            if (const qint64 announced = oversizedPreLoginFrameLength()) {
                // A login may wait among the messages not handled yet.
                if (m_inbound->pauseUntilDrained()) {
                    m_isReadingPaused = true;
                    break;
                }
                qWarning() << "Closing a connection that announced a frame of" << announced
                           << "bytes before login";
                closeConnection();
                return;
            }
        }
        const qsizetype sizeBefore = m_inBuffer.size();
        const DataFrame frame = DataFrame::readFrom(&m_inBuffer, maxDataLength);
        if (!frame.isNull()) {
            // What came between the last frame and this one, damaged frames
            // included, counts even when a good frame follows in the same read.
            const qint64 skipped = m_bytesSinceLastFrame - m_inBuffer.size() - DataFrame::kHeaderSize
                                   - frame.data().size();
            if (skipped > qint64(maxDataLength) + DataFrame::kHeaderSize) {
                m_bytesSinceLastFrame = skipped;
                closeForBytesWithoutFrame();
                return;
            }
            m_bytesSinceLastFrame = m_inBuffer.size();
            frameCompleted = true;
            decodeAndQueue(frame.data());
            if (m_isClosed) {
                return;
            }
            continue;
        }
        if (m_inBuffer.size() != sizeBefore) {
            continue; // damaged bytes went; what follows may be whole
        }
        if (m_bytesSinceLastFrame > qint64(maxDataLength) + DataFrame::kHeaderSize) {
            closeForBytesWithoutFrame();
            return;
        }
        const QByteArray chunk = m_socket->read(m_limits.socketReadBufferSize);
        if (chunk.isEmpty()) {
            break;
        }
        m_inBuffer.append(chunk);
        m_bytesSinceLastFrame += chunk.size();
    }
    // Most reads hold whole frames: an idle connection keeps no buffer.
    if (m_inBuffer.isEmpty()) {
        m_inBuffer = QByteArray();
    }
    updateFrameDeadline(frameCompleted);
}

void TcpSocketWorker::decodeAndQueue(const QByteArray &frameData)
{
    const qsizetype maxArgsSize = m_inbound->isLoggedIn() ? qsizetype(client_server_protocol::MessageArgsCompression::kMaxUncompressedSize)
                                                          : qsizetype(m_limits.preLoginMaxFrameDataLength);
    // Past what any connection may send, as a frame too large would be: the
    // request could only be refused under no id its sender waits for.
    if (const qint64 announced = client_server_protocol::NetworkMessage::announcedArgsSize(frameData);
        announced > qint64(client_server_protocol::MessageArgsCompression::kMaxUncompressedSize)) {
        qWarning() << "Closing a connection that sent a message whose arguments of" << announced << "bytes exceed"
                   << client_server_protocol::MessageArgsCompression::kMaxUncompressedSize;
        closeConnection();
        return;
    }
    qsizetype argsSize = 0;
    std::unique_ptr<client_server_protocol::NetworkMessage> message(
        client_server_protocol::NetworkMessage::createFromByteArray(frameData, maxArgsSize, &argsSize));
    if (!message) {
        qCritical() << "Cannot create NetworkMessage from DataFrame.";
        return;
    }
    std::optional<bool> compressionOffered;
    if (message->type() == client_server_protocol::NetworkMessageType::HandshakeRequest) {
        const auto *handshake = static_cast<const client_server_protocol::HandshakeRequest *>(message.get());
        m_isNetworkMessageCompressionAllowed = offersCompression(handshake->networkMessageTypesSupportedByClient());
        // The connection holds the decision before the handshake reaches anyone on the main thread.
        compressionOffered = m_isNetworkMessageCompressionAllowed;
    }
    bool wakeConsumer = false;
    if (!m_inbound->push(std::move(message), qMax(qint64(frameData.size()), qint64(argsSize)), &wakeConsumer,
                         compressionOffered)) {
        // The connection is gone on the main thread; nothing more to read.
        closeConnection();
        return;
    }
    if (wakeConsumer) {
        emit networkMessagesQueued();
    }
}

qint64 TcpSocketWorker::oversizedPreLoginFrameLength() const
{
    const qsizetype start = m_inBuffer.indexOf(dataFrameSignature);
    if (start < 0 || m_inBuffer.size() - start < 12) {
        return 0;
    }
    const qint32 dataLength = qFromLittleEndian<qint32>(m_inBuffer.constData() + start + 8);
    // Longer than any frame: the framing drops it as damaged.
    if (dataLength <= m_limits.preLoginMaxFrameDataLength || dataLength > m_limits.maxFrameDataLength) {
        return 0;
    }
    return dataLength;
}

void TcpSocketWorker::updateFrameDeadline(bool frameCompleted)
{
    if (m_inBuffer.isEmpty()) {
        m_frameTimer->stop();
        return;
    }
    // The bytes left after a frame begin the next one: their first byte came
    // with this read. Otherwise the running deadline stays, however many
    // bytes trickled in since.
    if (frameCompleted || !m_frameTimer->isActive()) {
        m_frameTimer->start(m_inbound->isLoggedIn() ? m_limits.frameDeadlineMs : m_limits.preLoginFrameDeadlineMs);
    }
}

void TcpSocketWorker::stopTimers()
{
    // Both exist from init() on.
    if (m_pingTimer) {
        m_pingTimer->stop();
    }
    if (m_frameTimer) {
        m_frameTimer->stop();
    }
}

void TcpSocketWorker::closeForBytesWithoutFrame()
{
    qWarning() << "Closing a connection that sent" << m_bytesSinceLastFrame << "bytes without completing a frame";
    closeConnection();
}

void TcpSocketWorker::onFrameDeadline()
{
    if (m_isClosed) {
        return;
    }
    qWarning() << "Closing a connection whose frame did not complete within"
               << m_frameTimer->interval() << "ms of its first byte";
    closeConnection();
}

void TcpSocketWorker::closeConnection()
{
    m_isClosed = true;
    stopTimers();
    m_inBuffer = QByteArray();
    dropOutBuffer();
    // Nothing given to the connection from now on is kept.
    m_outbound->close();
    m_socket->abort();
    m_outbound->reportUnsent(0);
}

void TcpSocketWorker::writeOutbound()
{
    std::vector<SharedOutgoingMessage> messages = m_outbound->takeAll();
    if (messages.empty()) {
        return;
    }
    if (m_isClosed || m_socket->state() != QAbstractSocket::ConnectedState) {
        m_outbound->reportFramed({}, 0);
        return;
    }
    std::vector<OutboundQueue::FramedSize> framedSizes;
    framedSizes.reserve(messages.size());
    qint64 pinned = pinnedBytes();
    for (SharedOutgoingMessage &message : messages) {
        // Shares the message's frame: no copy of a large one is made here.
        const QByteArray frame = message->frame(m_isNetworkMessageCompressionAllowed);
        framedSizes.push_back({message->networkMessage().type().toInt(), frame.size()});
        // A large frame stays shared with its message (appendFrame()): this
        // connection holds it with the others that still do.
        OutgoingMessage::Holders holders;
        qint64 cost = frame.size();
        if (frame.size() >= kOwnWriteFrameBytes) {
            holders = message->holders();
            cost = frame.size() / std::max(1, holders->hold());
        }
        if (pinned + cost > m_maxUnsentBytes) {
            if (holders) {
                holders->release();
            }
            qCritical() << "Unable to send networkMessage to client because m_outBuffer is full.";
            closeConnection();
            return;
        }
        pinned += cost;
        const bool isShared = appendFrame(&m_outBuffer, frame);
        m_outBufferBytes += frame.size();
        const bool isEvent = OutboundQueue::isDroppable(message->networkMessage());
        const qint64 share = isShared ? message->shareOf(frame.size()) : frame.size();
        m_outFrames.push_back({frame.size(), share, isEvent, std::move(holders)});
        m_outShare += share;
        if (isEvent) {
            m_outEventShare += share;
        }
        // An answer's other forms (its bytes, encoded, compressed) go now,
        // not at the end of the pass: a pass of many large answers holds one
        // answer's copies at a time besides the frames that wait.
        message.reset();
    }
    flushOutBuffer();
    const qint64 socketBytes = socketBytesToWrite();
    if (m_outbound->reportFramed(framedSizes, m_outBufferBytes + socketBytes, m_outShare + socketBytes, m_outEventShare,
                                 pinnedBytes())) {
        emit outboundDrained();
    }
}

bool TcpSocketWorker::reportUnsent()
{
    // The socket's buffers are its own copies. Paying gives back the events
    // not handed to the socket yet.
    const qint64 socketBytes = socketBytesToWrite();
    return m_outbound->reportUnsent(m_outBufferBytes + socketBytes, m_outShare + socketBytes, m_outEventShare,
                                    pinnedBytes());
}

bool TcpSocketWorker::appendFrame(std::deque<QByteArray> *pieces, const QByteArray &frame)
{
    if (frame.size() < kOwnWriteFrameBytes && !pieces->empty() && pieces->back().size() < kOwnWriteFrameBytes) {
        pieces->back().append(frame);
        return false;
    }
    pieces->push_back(frame);
    return frame.size() >= kOwnWriteFrameBytes;
}

void TcpSocketWorker::shedEvents()
{
    if (m_isClosed) {
        m_outbound->reportShed(0, 0, 0);
        return;
    }
    std::deque<QByteArray> kept;
    std::deque<OutFrame> keptFrames;
    qint64 keptBytes = 0;
    qint64 keptShare = 0;
    // A frame lies in one piece: gathered with others or on its own.
    size_t piece = 0;
    qsizetype at = m_outBufferOffset;
    for (size_t i = 0; i < m_outFrames.size(); ++i) {
        const qint64 length = i == 0 ? m_outFrames[i].bytes - m_outFrameOffset : m_outFrames[i].bytes;
        while (at >= m_outBuffer[piece].size()) {
            ++piece;
            at = 0;
        }
        const QByteArray &bytes = m_outBuffer[piece];
        OutFrame &frame = m_outFrames[i];
        // The rest of a frame the socket has begun goes, event or not.
        if (!frame.isEvent || (i == 0 && m_outFrameOffset > 0)) {
            const bool whole = at == 0 && length == bytes.size();
            const bool isShared = appendFrame(&kept, whole ? bytes : bytes.mid(at, length)) && whole;
            const qint64 share = isShared ? frame.share : length;
            if (!isShared) {
                releaseFrame(&frame);
            }
            keptFrames.push_back({length, share, false, std::move(frame.holders)});
            keptBytes += length;
            keptShare += share;
        } else {
            releaseFrame(&frame);
        }
        at += length;
    }
    const auto notice = std::make_shared<const OutgoingMessage>(
        std::make_shared<const client_server_protocol::DataSyncRequiredEvent>(false));
    const QByteArray noticeFrame = notice->frame(m_isNetworkMessageCompressionAllowed);
    appendFrame(&kept, noticeFrame);
    keptFrames.push_back({noticeFrame.size(), noticeFrame.size(), false, nullptr});
    keptBytes += noticeFrame.size();
    keptShare += noticeFrame.size();

    m_outBuffer.swap(kept);
    m_outFrames.swap(keptFrames);
    m_outBufferOffset = 0;
    m_outFrameOffset = 0;
    m_outBufferBytes = keptBytes;
    m_outShare = keptShare;
    m_outEventShare = 0;
    m_resyncNoticeEnd = m_handedBytes + keptBytes;
    // The dropped frames go with these.
    kept.clear();
    keptFrames.clear();
    flushOutBuffer();
    const qint64 socketBytes = socketBytesToWrite();
    if (m_outbound->reportShed(m_outBufferBytes + socketBytes, m_outShare + socketBytes, 0, pinnedBytes())) {
        emit outboundDrained();
    }
}

void TcpSocketWorker::consumeOutBuffer(qint64 bytes)
{
    m_outBufferOffset += bytes;
    m_outBufferBytes -= bytes;
    m_handedBytes += bytes;
    if (m_outBufferOffset == m_outBuffer.front().size()) {
        m_outBuffer.pop_front();
        m_outBufferOffset = 0;
    }
    while (bytes > 0 && !m_outFrames.empty()) {
        OutFrame &frame = m_outFrames.front();
        const qint64 taken = qMin(bytes, frame.bytes - m_outFrameOffset);
        m_outFrameOffset += taken;
        bytes -= taken;
        if (m_outFrameOffset == frame.bytes) {
            // A frame counts until the socket has all of it.
            m_outShare -= frame.share;
            if (frame.isEvent) {
                m_outEventShare -= frame.share;
            }
            releaseFrame(&frame);
            m_outFrames.pop_front();
            m_outFrameOffset = 0;
        }
    }
    if (m_resyncNoticeEnd >= 0 && m_handedBytes >= m_resyncNoticeEnd) {
        m_resyncNoticeEnd = -1;
        m_outbound->endResync();
    }
}

qint64 TcpSocketWorker::unsentBytes() const
{
    return m_outBufferBytes + socketBytesToWrite();
}

qint64 TcpSocketWorker::socketBytesToWrite() const
{
    // A TLS socket takes every write into its own buffer and keeps the
    // records it made until the system takes them.
    qint64 bytes = m_socket->bytesToWrite();
    if (const auto *tlsSocket = qobject_cast<const QSslSocket *>(m_socket)) {
        bytes += tlsSocket->encryptedBytesToWrite();
    }
    return bytes;
}

void TcpSocketWorker::onSocketBytesWritten()
{
    if (m_isClosed) {
        return;
    }
    if (m_isReadingPaused) {
        m_pingTimer->start();
    }
    flushOutBuffer();
    if (reportUnsent()) {
        emit outboundDrained();
    }
}

void TcpSocketWorker::flushOutBuffer()
{
    // A plain socket may report written bytes from inside its flush.
    if (m_isFlushing) {
        return;
    }
    m_isFlushing = true;
    // The socket gets the next slice once it holds less than one: its
    // buffers (and a TLS socket's records) never hold two, and what waits
    // stays here in the frames' own bytes. A socket below a slice always
    // holds some plain bytes, or nothing, so its next report comes.
    while (!m_isClosed && !m_outBuffer.empty() && m_socket->state() == QAbstractSocket::ConnectedState
           && socketBytesToWrite() < kSocketSliceBytes) {
        // A copy of the piece's reference: a write may end the connection.
        const QByteArray piece = m_outBuffer.front();
        const qint64 size = qMin<qint64>(piece.size() - m_outBufferOffset, kSocketSliceBytes);
        const qint64 written = m_socket->write(piece.constData() + m_outBufferOffset, size);
        if (written == -1) {
            qCritical() << "QTcpSocket write error.";
            break;
        }
        if (m_isClosed) {
            break;
        }
        consumeOutBuffer(written);
        if (written < size) {
            qDebug() << "Not all data has been sent to the client. Another flushOutBuffer call will be made.";
            auto *retry = new GreenTimer(this);
            retry->setSingleShot(true);
            connect(retry, &GreenTimer::timeout, this, &TcpSocketWorker::flushOutBuffer);
            connect(retry, &GreenTimer::timeout, retry, &QObject::deleteLater);
            retry->start(kFlushRetryDelayMs);
            break;
        }
        m_socket->flush();
    }
    m_isFlushing = false;
    noteRefusal();
}

void TcpSocketWorker::noteRefusal()
{
    // Bytes left here or in the socket after a flush are bytes the system
    // would not take for the peer.
    const bool isRefusing = !m_isClosed && unsentBytes() > 0;
    if (isRefusing == (m_refusingSinceMs >= 0)) {
        return;
    }
    m_refusingSinceMs = isRefusing ? OutboundQueue::clockMs() : -1;
    m_outbound->setRefusingSince(m_refusingSinceMs);
}

void TcpSocketWorker::releaseFrame(OutFrame *frame)
{
    if (frame->holders) {
        frame->holders->release();
        frame->holders.reset();
    }
}

qint64 TcpSocketWorker::pinnedBytes() const
{
    qint64 bytes = socketBytesToWrite();
    for (size_t i = 0; i < m_outFrames.size(); ++i) {
        const OutFrame &frame = m_outFrames[i];
        const qint64 left = i == 0 ? frame.bytes - m_outFrameOffset : frame.bytes;
        bytes += frame.holders ? left / std::max(1, frame.holders->count()) : left;
    }
    return bytes;
}

void TcpSocketWorker::dropOutBuffer()
{
    for (OutFrame &frame : m_outFrames) {
        releaseFrame(&frame);
    }
    m_outBuffer.clear();
    m_outBufferOffset = 0;
    m_outBufferBytes = 0;
    m_outFrames.clear();
    m_outFrameOffset = 0;
    m_outShare = 0;
    m_outEventShare = 0;
}

void TcpSocketWorker::onPingTimeout()
{
    qDebug() << "Ping timeout.";
    closeConnection();
}

void TcpSocketWorker::onSocketDisconnectedFromHost()
{
    if (m_disconnectionReported) {
        return;
    }
    m_disconnectionReported = true;
    // What was not decoded yet goes; the few messages already waiting are
    // handled until the connection is deleted, which drops the rest.
    m_isClosed = true;
    m_inBuffer = QByteArray();
    dropOutBuffer();
    m_outbound->close();
    stopTimers();
    qDebug() << "Disconnected From Host.";
    emit disconnectedFromHost();
}

} // namespace tcp_connection_impl
