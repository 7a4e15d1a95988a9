/*
 * Implements a QTcpSocket whose bytes are TLS-protected by an OpenSSL session from a shared
 * TlsServerContext, driving its own non-blocking descriptor with QSocketNotifiers. Before
 * startServerEncryption the read notifier only peeks for a client's first byte or its leaving.
 * After it, transmit() runs the handshake and then decrypts into m_plain, which readData serves.
 * TlsSocketBio routes the session's reads to readEncrypted and its writes to writeEncrypted, which
 * sends what the system takes and queues the rest for onWritable. WrittenRecord entries tie queued
 * cipher bytes to the plain bytes they carry, so bytesWritten follows real sending. Every end of
 * the connection goes through closeConnection.
 */
#include "qtaux/qtaux_network/tls_server_socket.h"

#include "qtaux/qtaux_network/impl/openssl_error_text.h"
#include "qtaux/qtaux_network/tls_server_context.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QDebug>
#include <QtCore/QPointer>
#include <QtCore/QSocketNotifier>
#include <QtCore/QVariant>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/ssl.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qtaux_network_impl {

// Joins an OpenSSL session to its TlsServerSocket: the session receives from
// and sends to the socket's descriptor through the socket, and a send never
// blocks (what the system does not take waits in the socket).
struct TlsSocketBio
{
    // One BIO_METHOD for the process, made on first use; a function-local static is initialised
    // once even when threads race for it.
    static BIO_METHOD *method()
    {
        static BIO_METHOD *const bioMethod = [] {
            // BIO_get_new_index gives a type number of its own, combined with the source/sink flag
            // because this BIO ends the chain.
            BIO_METHOD *created = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "tls server socket");
            BIO_meth_set_write(created, &write);
            BIO_meth_set_read(created, &read);
            BIO_meth_set_ctrl(created, &control);
            BIO_meth_set_create(created, &create);
            return created;
        }();
        return bioMethod;
    }

    // Marks the BIO initialised so OpenSSL will call read and write; the socket pointer is
    // attached afterwards with BIO_set_data.
    static int create(BIO *bio)
    {
        BIO_set_init(bio, 1);
        return 1;
    }

    static int write(BIO *bio, const char *data, int size)
    {
        // No retry is ever flagged for writes: writeEncrypted returns the whole size whenever the
        // descriptor is open, queuing what the system refuses.
        BIO_clear_retry_flags(bio);
        auto *socket = static_cast<TlsServerSocket *>(BIO_get_data(bio));
        return socket ? socket->writeEncrypted(data, size) : -1;
    }

    static int read(BIO *bio, char *data, int size)
    {
        BIO_clear_retry_flags(bio);
        auto *socket = static_cast<TlsServerSocket *>(BIO_get_data(bio));
        const int count = socket ? socket->readEncrypted(data, size) : 0;
        if (count > 0)
            return count;
        // Nothing yet: the session waits for the next bytes. An end of the
        // connection is noted by the socket and handled after the call.
        BIO_set_retry_read(bio);
        return -1;
    }

    static long control(BIO *, int command, long, void *)
    {
        // Only a flush answers success, and there is nothing to flush since every write has
        // reached the system or the queue; every other control returns 0.
        return command == BIO_CTRL_FLUSH ? 1 : 0;
    }
};

} // namespace qtaux_network_impl

namespace {

// Decrypted bytes are read from the session in pieces of one TLS record.
constexpr int kDecryptPieceSize = 16384;
// A plain encrypted write goes to the session in pieces no larger than this.
constexpr qint64 kEncryptPieceSize = 1 << 20;
// Read plain bytes are dropped from the front once this many have gathered.
constexpr qsizetype kPlainCompactionSize = 65536;
// The most one pass decrypts before the thread turns to its other work: a peer
// that sends without pause must not hold it, whatever the read buffer size.
constexpr qint64 kMaxDecryptedPerPass = 64 * 1024;

// A socket address as Qt holds it, with its port.
bool readSocketAddress(int descriptor, bool peer, QHostAddress *address, quint16 *port)
{
    // The storage fits any address family; only IPv4 and IPv6 set the port, other families leave
    // *port as the caller set it.
    sockaddr_storage storage{};
    socklen_t length = sizeof(storage);
    auto *raw = reinterpret_cast<sockaddr *>(&storage);
    if ((peer ? ::getpeername(descriptor, raw, &length) : ::getsockname(descriptor, raw, &length)) != 0)
        return false;
    address->setAddress(raw);
    if (storage.ss_family == AF_INET)
        *port = ntohs(reinterpret_cast<sockaddr_in *>(&storage)->sin_port);
    else if (storage.ss_family == AF_INET6)
        *port = ntohs(reinterpret_cast<sockaddr_in6 *>(&storage)->sin6_port);
    return true;
}

// Waits up to the deadline for the descriptor to become ready for events;
// false on time-out.
bool pollDescriptor(qintptr descriptor, short events, const QDeadlineTimer &deadline)
{
    pollfd entry{int(descriptor), events, 0};
    for (;;) {
        const qint64 remaining = deadline.remainingTime();
        // A negative remaining time is a deadline that never expires and maps to poll's endless
        // wait; longer waits are clamped to INT_MAX ms.
        const int result = ::poll(&entry, 1, remaining < 0 ? -1 : int(qMin<qint64>(remaining, INT_MAX)));
        if (result > 0)
            return true;
        // EINTR retries with the time left; a time-out or any other error returns false.
        if (result == 0 || errno != EINTR)
            return false;
    }
}

// The system's level and name of the options a server socket offers.
bool systemSocketOption(QAbstractSocket::SocketOption option, int *level, int *name)
{
    *level = SOL_SOCKET;
    switch (option) {
    case QAbstractSocket::LowDelayOption:
        *level = IPPROTO_TCP;
        *name = TCP_NODELAY;
        return true;
    case QAbstractSocket::KeepAliveOption:
        *name = SO_KEEPALIVE;
        return true;
    case QAbstractSocket::SendBufferSizeSocketOption:
        *name = SO_SNDBUF;
        return true;
    case QAbstractSocket::ReceiveBufferSizeSocketOption:
        *name = SO_RCVBUF;
        return true;
    // Options not listed are ignored by setSocketOption and read back as an invalid QVariant.
    default:
        return false;
    }
}

} // namespace

using qtaux_network_impl::takeOpenSslErrorText;
using qtaux_network_impl::TlsSocketBio;

// The context may be null; startServerEncryption then fails the connection instead of starting a
// session.
TlsServerSocket::TlsServerSocket(std::shared_ptr<const TlsServerContext> context, QObject *parent)
    : QTcpSocket(parent)
    , m_context(std::move(context))
{
}

TlsServerSocket::~TlsServerSocket()
{
    // SSL_free also frees the BIO attached with SSL_set_bio, so the BIO is not freed separately.
    if (m_session)
        SSL_free(m_session);
    if (m_descriptor >= 0) {
        // The notifiers go before their descriptor does.
        delete m_readNotifier;
        delete m_writeNotifier;
        ::close(int(m_descriptor));
    }
}

bool TlsServerSocket::setSocketDescriptor(qintptr socketDescriptor, SocketState state, OpenMode openMode)
{
    const int descriptor = int(socketDescriptor);
    QHostAddress localAddress;
    QHostAddress peerAddress;
    quint16 localPort = 0;
    quint16 peerPort = 0;
    // A socket that already has a descriptor gets flags -1 and takes the failure path, so each
    // socket keeps its first descriptor.
    const int flags = m_descriptor < 0 ? ::fcntl(descriptor, F_GETFL) : -1;
    // O_NONBLOCK is required: recv and send here must return EAGAIN instead of blocking the
    // thread.
    if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags | O_NONBLOCK) != 0
        || !readSocketAddress(descriptor, false, &localAddress, &localPort)) {
        setSocketError(UnsupportedSocketOperationError);
        setErrorString(QStringLiteral("Cannot use socket descriptor %1: %2")
                           .arg(socketDescriptor)
                           .arg(QString::fromLocal8Bit(std::strerror(errno))));
        return false;
    }
    // A peer that reset already has no address any more; the first read
    // ends its connection.
    (void)readSocketAddress(descriptor, true, &peerAddress, &peerPort);
    m_descriptor = socketDescriptor;
    // Only a read notifier is made now; the write notifier appears when writeEncrypted first has
    // to queue bytes.
    m_readNotifier = new QSocketNotifier(socketDescriptor, QSocketNotifier::Read, this);
    connect(m_readNotifier, &QSocketNotifier::activated, this, &TlsServerSocket::onReadable);
    setLocalAddress(localAddress);
    setLocalPort(localPort);
    setPeerAddress(peerAddress);
    setPeerPort(peerPort);
    setSocketState(state);
    // The device stays buffered whatever the caller asks, which is why the read paths add
    // QIODevice's own buffer to m_plain.
    setOpenMode(openMode & ~QIODevice::Unbuffered);
    return true;
}

void TlsServerSocket::startServerEncryption()
{
    // Runs once per socket: a second call, or one before a descriptor is set, is ignored.
    if (m_handshakeStarted || m_descriptor < 0)
        return;
    m_handshakeStarted = true;
    m_session = m_context ? m_context->newSession() : nullptr;
    // A null context or session leaves bio null, so one failure path covers both.
    BIO *bio = m_session ? BIO_new(TlsSocketBio::method()) : nullptr;
    if (!bio) {
        failConnection(QAbstractSocket::SslInternalError, QStringLiteral("Cannot create a TLS session."));
        return;
    }
    // The BIO holds a bare pointer to this socket, and the same BIO serves both directions of the
    // session.
    BIO_set_data(bio, this);
    SSL_set_bio(m_session, bio, bio);
    // Reading was disabled after the first byte was peeked; it resumes here, and transmit starts
    // the handshake on the bytes already waiting.
    enableReading(true);
    transmit();
}

QString TlsServerSocket::protocolVersionName() const
{
    return m_encrypted ? QString::fromLatin1(SSL_get_version(m_session)) : QString();
}

QByteArray TlsServerSocket::peekDecrypted(qint64 maxSize)
{
    // Bytes in QIODevice's buffer are older than m_plain, so they are peeked alone; the two are
    // not joined in one result.
    if (QIODevice::bytesAvailable() > 0)
        return peek(maxSize);
    return m_plain.mid(m_plainReadOffset, qsizetype(qMin(maxSize, plainBytesWaiting())));
}

qint64 TlsServerSocket::bytesAvailable() const
{
    return QIODevice::bytesAvailable() + plainBytesWaiting();
}

qint64 TlsServerSocket::bytesToWrite() const
{
    // Only cipher bytes the system has not taken count, since writeData encrypts everything at
    // once.
    return m_unsent.size() - m_unsentOffset;
}

bool TlsServerSocket::canReadLine() const
{
    return QIODevice::canReadLine() || m_plain.indexOf('\n', m_plainReadOffset) >= 0;
}

void TlsServerSocket::setReadBufferSize(qint64 size)
{
    QAbstractSocket::setReadBufferSize(size);
    // A larger or unlimited buffer may leave room: reading resumes and a decrypt pass is scheduled
    // for records the session already holds.
    if (m_encrypted && !readBufferIsFull()) {
        enableReading(true);
        scheduleTransmit();
    }
}

void TlsServerSocket::setSocketOption(QAbstractSocket::SocketOption option, const QVariant &value)
{
    int level = 0;
    int name = 0;
    if (m_descriptor < 0 || !systemSocketOption(option, &level, &name))
        return;
    // Every supported option is an int at the system level, so a boolean option such as
    // LowDelayOption is passed as 0 or 1.
    const int optionValue = value.toInt();
    ::setsockopt(int(m_descriptor), level, name, &optionValue, sizeof(optionValue));
}

QVariant TlsServerSocket::socketOption(QAbstractSocket::SocketOption option)
{
    int level = 0;
    int name = 0;
    int optionValue = 0;
    socklen_t length = sizeof(optionValue);
    if (m_descriptor < 0 || !systemSocketOption(option, &level, &name)
        || ::getsockopt(int(m_descriptor), level, name, &optionValue, &length) != 0)
        return QVariant();
    return optionValue;
}

// Once per connection, and only once the session is encrypted.
void TlsServerSocket::sendCloseNotify()
{
    if (!m_encrypted || m_closeNotifySent)
        return;
    m_closeNotifySent = true;
    // SSL_shutdown writes a close_notify record through the BIO; errors are cleared on both sides
    // so none is left for later OpenSSL calls on this thread.
    ERR_clear_error();
    SSL_shutdown(m_session);
    ERR_clear_error();
    // A record with 0 plain bytes covers the close_notify bytes left in the queue, so they are
    // credited in order without adding to bytesWritten.
    noteWrittenRecord(0);
}

void TlsServerSocket::disconnectFromHost()
{
    if (m_descriptor < 0)
        return;
    sendCloseNotify();
    enableReading(false);
    if (state() != ClosingState) {
        setSocketState(ClosingState);
        // A slot of stateChanged may delete or close the socket, hence the checks before going on.
        QPointer<TlsServerSocket> alive(this);
        emit stateChanged(ClosingState);
        if (!alive || m_descriptor < 0)
            return;
    }
    // With cipher bytes still queued, onWritable closes once the queue drains; the close_notify
    // sent above is among those bytes.
    if (bytesToWrite() == 0)
        closeConnection();
    else
        m_closeWhenSent = true;
}

void TlsServerSocket::shutdownWrite()
{
    if (m_descriptor < 0 || state() != ConnectedState)
        return;
    sendCloseNotify();
    // The TCP FIN follows every queued byte, so it never overtakes the close_notify or earlier
    // data; reading goes on after the half-close.
    if (bytesToWrite() == 0)
        ::shutdown(int(m_descriptor), SHUT_WR);
    else
        m_shutdownWriteWhenSent = true;
}

void TlsServerSocket::close()
{
    // QAbstractSocket::abort() takes the write channel away before it closes.
    const bool aborting = writeChannelCount() == 0;
    QIODevice::close();
    // Plain bytes not yet read are discarded with the device.
    dropReadPlainBytes();
    if (aborting) {
        // Reset, rather than leave the system to deliver what waits: a peer
        // that does not read would hold those bytes for minutes after the
        // descriptor is gone, and never learn that the connection ended.
        if (m_descriptor >= 0) {
            // l_onoff 1 with l_linger 0 makes the coming close send that reset and drop the queue.
            const linger reset{1, 0};
            ::setsockopt(int(m_descriptor), SOL_SOCKET, SO_LINGER, &reset, sizeof(reset));
        }
        closeConnection();
    } else
        disconnectFromHost();
}

bool TlsServerSocket::waitForConnected(int)
{
    // The descriptor is handed over already connected, so there is nothing to wait for; the result
    // only reports the state.
    return state() == ConnectedState;
}

bool TlsServerSocket::waitForReadyRead(int msecs)
{
    const QDeadlineTimer deadline(msecs);
    // Counts readyRead emissions rather than bytes, so a readyRead emitted by the first transmit,
    // for records the session already held, ends the wait without polling.
    const quint64 emissionsBefore = m_readyReadEmissions;
    QPointer<TlsServerSocket> alive(this);
    for (;;) {
        transmit();
        if (!alive)
            return false;
        if (m_readyReadEmissions != emissionsBefore)
            return true;
        if (m_descriptor < 0 || !pollDescriptor(m_descriptor, POLLIN, deadline))
            return false;
        // Decrypts what poll reported; the loop then checks the counter again.
        onReadable();
        if (!alive)
            return false;
    }
}

bool TlsServerSocket::waitForBytesWritten(int msecs)
{
    const QDeadlineTimer deadline(msecs);
    const qint64 waitingBefore = bytesToWrite();
    QPointer<TlsServerSocket> alive(this);
    while (alive && m_descriptor >= 0 && bytesToWrite() > 0) {
        if (!pollDescriptor(m_descriptor, POLLOUT, deadline))
            return false;
        onWritable();
        // True as soon as the queue shrank at all: 10,000 bytes queued and 4,000 sent gives true
        // with 6,000 left.
        if (alive && bytesToWrite() < waitingBefore)
            return true;
    }
    return false;
}

bool TlsServerSocket::waitForDisconnected(int msecs)
{
    const QDeadlineTimer deadline(msecs);
    QPointer<TlsServerSocket> alive(this);
    // Loops until closeConnection sets the descriptor to -1, either after the queue drains or when
    // onReadable finds the peer gone.
    while (alive && m_descriptor >= 0) {
        const short events = short(POLLIN | (bytesToWrite() > 0 ? POLLOUT : 0));
        if (!pollDescriptor(m_descriptor, events, deadline))
            return false;
        if (bytesToWrite() > 0)
            onWritable();
        if (alive && m_descriptor >= 0)
            onReadable();
    }
    return true;
}

qint64 TlsServerSocket::readData(char *data, qint64 maxSize)
{
    const qint64 count = qMin(maxSize, plainBytesWaiting());
    if (count > 0) {
        std::memcpy(data, m_plain.constData() + m_plainReadOffset, size_t(count));
        m_plainReadOffset += count;
        // Fully read, the buffer is freed. Otherwise compaction waits until at least 64 KiB were
        // read and they are half the buffer: offset 70,000 in a 120,000-byte buffer moves 50,000
        // bytes down, so small reads do not shift the buffer each time.
        if (plainBytesWaiting() == 0)
            dropReadPlainBytes();
        else if (m_plainReadOffset >= kPlainCompactionSize && m_plainReadOffset * 2 >= m_plain.size()) {
            m_plain.remove(0, m_plainReadOffset);
            m_plainReadOffset = 0;
        }
    }
    // Reading may have made room below the read buffer size, which restarts reading.
    resumeReadingIfRoom();
    // -1 only when nothing is left and the connection is gone, so the end is reported after the
    // last byte has been read.
    if (count == 0 && maxSize > 0 && state() == UnconnectedState)
        return -1;
    return count;
}

qint64 TlsServerSocket::readLineData(char *data, qint64 maxSize)
{
    const qsizetype newline = m_plain.indexOf('\n', m_plainReadOffset);
    // Up to and including the first newline, so "ab\ncd" gives 3 bytes; with no newline the whole
    // rest, bounded by maxSize.
    const qint64 lineSize = newline >= 0 ? qint64(newline - m_plainReadOffset + 1) : plainBytesWaiting();
    return readData(data, qMin(maxSize, lineSize));
}

qint64 TlsServerSocket::skipData(qint64 maxSize)
{
    const qint64 count = qMin(maxSize, plainBytesWaiting());
    m_plainReadOffset += count;
    if (plainBytesWaiting() == 0)
        dropReadPlainBytes();
    resumeReadingIfRoom();
    return count;
}

qint64 TlsServerSocket::writeData(const char *data, qint64 size)
{
    // Writing before the handshake completes or after closing fails with -1; nothing is kept for
    // later.
    if (!m_encrypted || state() != ConnectedState) {
        setErrorString(QStringLiteral("The TLS connection is not established."));
        return -1;
    }
    qint64 written = 0;
    while (written < size) {
        // Pieces of at most 1 MiB bound each SSL_write and the cipher bytes it queues; a 3 MiB
        // write makes three calls.
        const int piece = int(qMin(size - written, kEncryptPieceSize));
        ERR_clear_error();
        const int result = SSL_write(m_session, data + written, piece);
        if (result <= 0) {
            // Reported on a later turn: the writer is still inside its call.
            const QString reason = QStringLiteral("Cannot encrypt: %1").arg(takeOpenSslErrorText(QStringLiteral("the connection ended")));
            QMetaObject::invokeMethod(
                this, [this, reason] { failConnection(QAbstractSocket::SslInternalError, reason); },
                Qt::QueuedConnection);
            // Bytes encrypted before the failure are still recorded and returned, so the caller
            // sees a short write instead of -1 when some got through.
            noteWrittenRecord(written);
            setErrorString(reason);
            return written > 0 ? written : -1;
        }
        written += result;
    }
    noteWrittenRecord(written);
    return written;
}

int TlsServerSocket::readEncrypted(char *data, int maxSize)
{
    // Once the transport failed, no further recv is tried.
    if (m_descriptor < 0 || m_transportFailed)
        return 0;
    for (;;) {
        const ssize_t count = ::recv(int(m_descriptor), data, size_t(maxSize), 0);
        if (count > 0)
            return int(count);
        if (count < 0 && errno == EINTR)
            continue;
        // 0 from recv is the peer's FIN, kept as errno 0 so endOnTransportFailure reports
        // RemoteHostClosedError; EAGAIN only means no bytes yet.
        if (count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
            m_transportFailed = true;
            m_transportErrno = count == 0 ? 0 : errno;
        }
        return 0;
    }
}

qint64 TlsServerSocket::sendToSystem(const char *data, qint64 size)
{
    qint64 sent = 0;
    while (sent < size && !m_transportFailed) {
        // MSG_NOSIGNAL keeps a send to a closed peer from raising SIGPIPE; EPIPE comes back as an
        // error instead.
        const ssize_t count = ::send(int(m_descriptor), data + sent, size_t(size - sent), MSG_NOSIGNAL);
        if (count > 0) {
            sent += count;
        } else if (count < 0 && errno == EINTR) {
            continue;
        } else {
            // EAGAIN ends the loop without failing: the caller queues what is left.
            if (count < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
                m_transportFailed = true;
                m_transportErrno = errno;
            }
            break;
        }
    }
    return sent;
}

int TlsServerSocket::writeEncrypted(const char *data, int size)
{
    if (m_descriptor < 0)
        return -1;
    // Straight to the system unless earlier bytes still wait: the order holds.
    const qint64 sent = bytesToWrite() == 0 ? sendToSystem(data, size) : 0;
    if (m_transportFailed) {
        // The connection is gone; it ends on the next turn, outside the TLS
        // call, and the bytes are dropped with it.
        QMetaObject::invokeMethod(this, [this] { endOnTransportFailure(); }, Qt::QueuedConnection);
        // The whole size is reported taken so OpenSSL does not retry a write on a dead connection.
        return size;
    }
    if (sent < size) {
        if (m_unsent.isEmpty())
            m_unsent.reserve(size - sent);
        m_unsent.append(data + sent, size - sent);
        // These bytes wait to be paired by the next noteWrittenRecord with the plain bytes they
        // carry.
        m_unrecordedWaitingBytes += size - sent;
        if (!m_writeNotifier) {
            // Made on first need and kept; onWritable disables it whenever the queue drains.
            m_writeNotifier = new QSocketNotifier(m_descriptor, QSocketNotifier::Write, this);
            connect(m_writeNotifier, &QSocketNotifier::activated, this, &TlsServerSocket::onWritable);
        }
        m_writeNotifier->setEnabled(true);
    }
    return size;
}

void TlsServerSocket::onReadable()
{
    if (m_descriptor < 0)
        return;
    if (!m_handshakeStarted) {
        // Waiting for its handshake: only a peer that leaves is of interest.
        char byte = 0;
        // Peeks one byte: 1 means the client spoke, 0 means it closed, and EAGAIN or EINTR means a
        // spurious wake, ignored.
        const ssize_t count = ::recv(int(m_descriptor), &byte, 1, MSG_PEEK);
        if (count > 0) {
            // Its first bytes wait in the system for the handshake.
            enableReading(false);
            emit bytesWaitingForHandshake();
        } else if (count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
            m_transportFailed = true;
            m_transportErrno = count == 0 ? 0 : errno;
            endOnTransportFailure();
        }
        return;
    }
    QPointer<TlsServerSocket> alive(this);
    transmit();
    // After the handshake a failed transport is only noted during decryption; it is ended here.
    if (alive && m_transportFailed && m_descriptor >= 0)
        endOnTransportFailure();
}

void TlsServerSocket::onWritable()
{
    if (m_descriptor < 0)
        return;
    // Sends from the oldest unsent byte; the offset advances instead of removing from the front,
    // and the array is released once empty.
    const qint64 sentNow = sendToSystem(m_unsent.constData() + m_unsentOffset, bytesToWrite());
    m_unsentOffset += sentNow;
    if (bytesToWrite() == 0) {
        m_unsent = QByteArray();
        m_unsentOffset = 0;
        if (m_writeNotifier)
            m_writeNotifier->setEnabled(false);
    }
    QPointer<TlsServerSocket> alive(this);
    // Crediting may emit bytesWritten, whose slot may delete or close the socket, hence the check.
    creditSentBytes(sentNow);
    if (!alive || m_descriptor < 0)
        return;
    // A transport failure wins over a pending close or half-close; those wait until the queue is
    // empty.
    if (m_transportFailed)
        endOnTransportFailure();
    else if (m_closeWhenSent && bytesToWrite() == 0)
        closeConnection();
    else if (m_shutdownWriteWhenSent && bytesToWrite() == 0) {
        m_shutdownWriteWhenSent = false;
        ::shutdown(int(m_descriptor), SHUT_WR);
    }
}

void TlsServerSocket::transmit()
{
    // Guards against a nested call while the session is in use; the flag is cleared before any
    // signal is emitted, so slots may call transmit again.
    if (!m_session || m_transmitting || m_descriptor < 0)
        return;
    m_transmitting = true;
    bool handshakeCompleted = false;
    if (!m_encrypted) {
        ERR_clear_error();
        // 1 means done; WANT_READ or WANT_WRITE means the handshake waits for more bytes and the
        // read notifier calls again.
        const int result = SSL_do_handshake(m_session);
        // Handshake records still queued get a record with 0 plain bytes, so later application
        // writes are credited after them.
        noteWrittenRecord(0);
        if (result != 1) {
            const int error = SSL_get_error(m_session, result);
            m_transmitting = false;
            // A transport failure is reported as the connection's end, not as a handshake failure.
            if (m_transportFailed) {
                endOnTransportFailure();
            } else if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE) {
                failConnection(QAbstractSocket::SslHandshakeFailedError,
                               QStringLiteral("The TLS handshake failed: %1").arg(takeOpenSslErrorText(QStringLiteral("the connection ended"))));
            }
            return;
        }
        m_encrypted = true;
        handshakeCompleted = true;
    }

    // Decryption goes on in the same call, since the client may send application data right behind
    // its handshake, already read ahead by the session.
    const qint64 waitingBefore = plainBytesWaiting();
    const DecryptOutcome outcome = decryptApplicationData();
    m_transmitting = false;

    QPointer<TlsServerSocket> alive(this);
    // Signals wait until the flag is cleared and both steps are done; each emission may destroy
    // the socket, so alive is checked after each.
    if (handshakeCompleted) {
        emit encrypted();
        if (!alive)
            return;
    }
    // readyRead only when this pass added plain bytes; the counter lets waitForReadyRead see it.
    if (plainBytesWaiting() > waitingBefore) {
        ++m_readyReadEmissions;
        emit readyRead();
        if (!alive)
            return;
    }
    // The peer's close_notify is answered with an orderly disconnect that sends one back.
    if (outcome == DecryptOutcome::PeerClosed && m_descriptor >= 0 && state() == ConnectedState)
        disconnectFromHost();
    else if (outcome == DecryptOutcome::Failed && m_descriptor >= 0)
        failConnection(QAbstractSocket::SslInternalError, m_decryptFailure);
}

TlsServerSocket::DecryptOutcome TlsServerSocket::decryptApplicationData()
{
    DecryptOutcome outcome = DecryptOutcome::Waiting;
    qint64 decrypted = 0;
    // Stops at a full read buffer; with readBufferSize 0 the buffer is never full.
    while (!readBufferIsFull()) {
        if (decrypted >= kMaxDecryptedPerPass) {
            // The rest on a later turn; the session may hold bytes read ahead
            // that no notifier would report.
            scheduleTransmit();
            break;
        }
        const qsizetype oldSize = m_plain.size();
        // Grows m_plain by one record's room and shrinks it to what SSL_read gave, so decryption
        // writes straight into the buffer.
        m_plain.resize(oldSize + kDecryptPieceSize);
        ERR_clear_error();
        const int result = SSL_read(m_session, m_plain.data() + oldSize, kDecryptPieceSize);
        if (result > 0) {
            m_plain.resize(oldSize + result);
            decrypted += result;
            continue;
        }
        m_plain.resize(oldSize);
        const int error = SSL_get_error(m_session, result);
        // ZERO_RETURN is the peer's close_notify.
        if (error == SSL_ERROR_ZERO_RETURN) {
            outcome = DecryptOutcome::PeerClosed;
        } else if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE && !m_transportFailed) {
            m_decryptFailure = QStringLiteral("Cannot decrypt: %1").arg(takeOpenSslErrorText(QStringLiteral("the connection ended")));
            outcome = DecryptOutcome::Failed;
        }
        break;
    }
    ERR_clear_error();
    // Reading may answer the peer (a key update, say).
    noteWrittenRecord(0);
    if (plainBytesWaiting() == 0)
        dropReadPlainBytes();
    // A full buffer stops reading until the owner reads; the system holds
    // the rest and TCP the peer.
    if (readBufferIsFull())
        enableReading(false);
    return outcome;
}

void TlsServerSocket::scheduleTransmit()
{
    // At most one queued transmit at a time; the flag is cleared when it runs, before transmit, so
    // transmit may schedule the next.
    if (m_transmitScheduled)
        return;
    m_transmitScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_transmitScheduled = false;
            QPointer<TlsServerSocket> alive(this);
            transmit();
            if (alive && m_transportFailed && m_descriptor >= 0)
                endOnTransportFailure();
        },
        Qt::QueuedConnection);
}

void TlsServerSocket::noteWrittenRecord(qint64 plainBytes)
{
    // Pairs the cipher bytes queued since the last call with the plain bytes they carry: a write
    // of 100 plain bytes that left 29 cipher bytes queued appends {29, 100}, and bytesWritten(100)
    // follows once those 29 are sent. With nothing queued, the report is deferred so bytesWritten
    // never comes from inside writeData.
    if (m_unrecordedWaitingBytes == 0 && m_writtenRecords.isEmpty()) {
        // All of it left already.
        reportWrittenLater(plainBytes);
        return;
    }
    // Nothing queued and no plain bytes adds no empty record.
    if (m_unrecordedWaitingBytes == 0 && plainBytes == 0)
        return;
    m_writtenRecords.append(WrittenRecord{m_unrecordedWaitingBytes, plainBytes});
    m_unrecordedWaitingBytes = 0;
}

void TlsServerSocket::reportWrittenLater(qint64 plainBytes)
{
    if (plainBytes <= 0)
        return;
    // Several writes in one turn make one bytesWritten: only the first schedules the emission,
    // which then reports the sum.
    const bool first = m_plainWrittenToReport == 0;
    m_plainWrittenToReport += plainBytes;
    if (!first)
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            const qint64 count = m_plainWrittenToReport;
            m_plainWrittenToReport = 0;
            if (count > 0)
                emit bytesWritten(count);
        },
        Qt::QueuedConnection);
}

void TlsServerSocket::creditSentBytes(qint64 count)
{
    // Consumes records oldest first; a record yields its plain bytes only when all its cipher
    // bytes are sent. With {29, 100} and {50, 200} and 40 bytes sent, the first completes, the
    // second keeps 39 waiting, and bytesWritten(100) is emitted.
    qint64 plainWritten = 0;
    while (!m_writtenRecords.isEmpty()) {
        WrittenRecord &oldest = m_writtenRecords.first();
        const qint64 taken = qMin(count, oldest.waitingBytes);
        oldest.waitingBytes -= taken;
        count -= taken;
        if (oldest.waitingBytes > 0)
            break;
        plainWritten += oldest.plainBytes;
        m_writtenRecords.removeFirst();
    }
    // An empty list is replaced so an idle connection holds no allocation.
    if (m_writtenRecords.isEmpty())
        m_writtenRecords = QList<WrittenRecord>();
    if (plainWritten > 0)
        emit bytesWritten(plainWritten);
}

void TlsServerSocket::enableReading(bool enabled)
{
    // Only a change is applied, sparing needless calls on the notifier.
    if (m_readNotifier && m_readNotifier->isEnabled() != enabled)
        m_readNotifier->setEnabled(enabled);
}

void TlsServerSocket::failConnection(QAbstractSocket::SocketError error, const QString &reason)
{
    // Only the first failure acts: closeConnection sets the descriptor to -1 and later calls
    // return here.
    if (m_descriptor < 0)
        return;
    qDebug().noquote() << QStringLiteral("TLS connection with %1 closed. %2").arg(peerAddress().toString(), reason);
    setSocketError(error);
    setErrorString(reason);
    QPointer<TlsServerSocket> alive(this);
    // errorOccurred may delete the socket; closing happens only if it survives.
    emit errorOccurred(error);
    if (alive)
        closeConnection();
}

void TlsServerSocket::endOnTransportFailure()
{
    if (m_descriptor < 0)
        return;
    QPointer<TlsServerSocket> alive(this);
    // readChannelFinished comes first, before the error is set, so a slot can still read the
    // decrypted bytes left in the buffer.
    m_readChannelFinished = true;
    emit readChannelFinished();
    if (!alive || m_descriptor < 0)
        return;
    // ECONNRESET and EPIPE count as the peer leaving, like a FIN (errno 0); any other errno
    // becomes NetworkError with the system's text.
    const bool peerClosed = m_transportErrno == 0 || m_transportErrno == ECONNRESET || m_transportErrno == EPIPE;
    const SocketError error = peerClosed ? RemoteHostClosedError : NetworkError;
    setSocketError(error);
    setErrorString(peerClosed ? QStringLiteral("The remote host closed the connection")
                              : QString::fromLocal8Bit(std::strerror(m_transportErrno)));
    emit errorOccurred(error);
    if (alive)
        closeConnection();
}

void TlsServerSocket::closeConnection()
{
    if (m_descriptor < 0)
        return;
    // Disabled now, deleted later: this may run inside a notifier's signal.
    for (QSocketNotifier *notifier : {m_readNotifier, m_writeNotifier}) {
        if (notifier) {
            notifier->setEnabled(false);
            notifier->deleteLater();
        }
    }
    m_readNotifier = nullptr;
    m_writeNotifier = nullptr;
    ::close(int(m_descriptor));
    // -1 marks the socket closed for every other method.
    m_descriptor = -1;
    // Queued cipher bytes and pending records are dropped, so no bytesWritten comes for them.
    m_unsent = QByteArray();
    m_unsentOffset = 0;
    m_writtenRecords = QList<WrittenRecord>();
    m_unrecordedWaitingBytes = 0;
    m_closeWhenSent = false;
    m_shutdownWriteWhenSent = false;
    m_encrypted = false;
    // disconnected is emitted only for a socket that was connected or closing.
    const bool wasConnected = state() == ConnectedState || state() == ClosingState;
    setSocketState(UnconnectedState);
    QPointer<TlsServerSocket> alive(this);
    emit stateChanged(UnconnectedState);
    // readChannelFinished at most once per socket: endOnTransportFailure may have emitted it
    // already.
    if (alive && !m_readChannelFinished) {
        m_readChannelFinished = true;
        emit readChannelFinished();
    }
    if (alive && wasConnected)
        emit disconnected();
}

void TlsServerSocket::dropReadPlainBytes()
{
    // An idle connection keeps no buffer.
    m_plain = QByteArray();
    m_plainReadOffset = 0;
}

void TlsServerSocket::resumeReadingIfRoom()
{
    // Reading made room: take in what waited while the buffer was full.
    if (m_encrypted && readBufferSize() > 0 && m_readNotifier && !m_readNotifier->isEnabled()
        && state() == ConnectedState && !readBufferIsFull()) {
        enableReading(true);
        scheduleTransmit();
    }
}

bool TlsServerSocket::readBufferIsFull() const
{
    // Counts both buffers: with readBufferSize 16,384, 10,000 bytes in QIODevice's buffer and
    // 6,384 in m_plain make it full.
    return readBufferSize() > 0 && QIODevice::bytesAvailable() + plainBytesWaiting() >= readBufferSize();
}
