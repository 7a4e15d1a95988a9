/*
 * Presents a TLS server connection as a QTcpSocket by putting an OpenSSL session on top of an
 * inner QTcpSocket, joined by a custom BIO. transmit() drives the session: it runs the handshake
 * until it is done, then decrypts into m_plain, which readData, readLineData and skipData consume
 * through a read offset. Each write is encrypted by SSL_write, and its ciphertext is logged as a
 * WrittenRecord, so bytesWritten reports plain counts only once their encrypted bytes have left.
 * The guard flags and QPointer checks exist because signal handlers may re-enter the socket or
 * delete it. Nothing flows until setSocketDescriptor and then startServerEncryption have been
 * called.
 */
#include "qtaux/qtaux_network/src/tls_server_socket.h"

#include "qtaux/qtaux_network/src/tls_server_context.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QDebug>
#include <QtCore/QPointer>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/ssl.h>

#include <cstring>

namespace qtaux_network_impl {

// Joins an OpenSSL session to its TlsServerSocket: the session reads the
// encrypted bytes the inner socket received and writes its records into the
// inner socket's buffer, so a write never blocks and nothing is copied twice.
struct TlsSocketBio
{
    static BIO_METHOD *method()
    {
        // Built once, on the first call, and shared by every session; the fresh type index
        // combined with SOURCE_SINK marks this BIO as an endpoint.
        static BIO_METHOD *const bioMethod = [] {
            BIO_METHOD *created = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "tls server socket");
            BIO_meth_set_write(created, &write);
            BIO_meth_set_read(created, &read);
            BIO_meth_set_ctrl(created, &control);
            BIO_meth_set_create(created, &create);
            return created;
        }();
        return bioMethod;
    }

    static int create(BIO *bio)
    {
        // The data pointer is attached later, by startServerEncryption; until then read and write
        // see no socket.
        BIO_set_init(bio, 1);
        return 1;
    }

    static int write(BIO *bio, const char *data, int size)
    {
        BIO_clear_retry_flags(bio);
        auto *socket = static_cast<TlsServerSocket *>(BIO_get_data(bio));
        // A -1 with no retry flag set makes the session treat the write as a hard error.
        return socket ? socket->writeEncrypted(data, size) : -1;
    }

    static int read(BIO *bio, char *data, int size)
    {
        BIO_clear_retry_flags(bio);
        auto *socket = static_cast<TlsServerSocket *>(BIO_get_data(bio));
        const int count = socket ? socket->readEncrypted(data, size) : 0;
        if (count > 0)
            return count;
        // Nothing yet: the session waits for the next bytes. The end of the
        // connection reaches the socket through its inner socket's signals.
        BIO_set_retry_read(bio);
        // Together with the retry flag, this makes SSL_get_error return WANT_READ, which transmit
        // treats as "wait for more bytes".
        return -1;
    }

    static long control(BIO *, int command, long, void *)
    {
        // Records already sit in the inner socket's buffer, so a flush always succeeds; every
        // other control request answers 0.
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

// The first queued OpenSSL error of this thread as text; empties the queue.
QString takeOpenSslError()
{
    const unsigned long code = ERR_get_error();
    // Clearing the rest of the queue keeps stale entries out of the next error query; an empty
    // queue is reported as the connection ending.
    ERR_clear_error();
    if (code == 0)
        return QStringLiteral("the connection ended");
    char text[256];
    // The text is cut to fit the 256-byte buffer and is always terminated.
    ERR_error_string_n(code, text, sizeof(text));
    return QString::fromLatin1(text);
}

} // namespace

using qtaux_network_impl::TlsSocketBio;

TlsServerSocket::TlsServerSocket(std::shared_ptr<const TlsServerContext> context, QObject *parent)
    : QTcpSocket(parent)
    , m_context(std::move(context))
    , m_encryptedSocket(new QTcpSocket(this))
{
    connect(m_encryptedSocket, &QIODevice::readyRead, this, &TlsServerSocket::onEncryptedReadyRead);
    connect(m_encryptedSocket, &QIODevice::bytesWritten, this, &TlsServerSocket::onEncryptedBytesWritten);
    connect(m_encryptedSocket, &QAbstractSocket::stateChanged, this, &TlsServerSocket::onInnerStateChanged);
    connect(m_encryptedSocket, &QAbstractSocket::errorOccurred, this, &TlsServerSocket::onInnerError);
    connect(m_encryptedSocket, &QAbstractSocket::disconnected, this, &QAbstractSocket::disconnected);
    // Final bytes are decrypted before the signal is forwarded, so a reader reacting to it still
    // finds them.
    connect(m_encryptedSocket, &QIODevice::readChannelFinished, this, [this] {
        transmit();
        emit readChannelFinished();
    });
}

TlsServerSocket::~TlsServerSocket()
{
    // Disconnecting first stops the inner socket's teardown signals from calling back into a
    // half-destroyed object; SSL_free also frees the BIO given to SSL_set_bio.
    disconnect(m_encryptedSocket, nullptr, this, nullptr);
    if (m_session)
        SSL_free(m_session);
    // Drops the TCP connection unless it has ended already.
    delete m_encryptedSocket;
}

bool TlsServerSocket::setSocketDescriptor(qintptr socketDescriptor, SocketState state, OpenMode openMode)
{
    // On failure the error is copied up and this socket stays unopened.
    if (!m_encryptedSocket->setSocketDescriptor(socketDescriptor, state, openMode)) {
        setSocketError(m_encryptedSocket->error());
        setErrorString(m_encryptedSocket->errorString());
        return false;
    }
    setSocketState(m_encryptedSocket->state());
    // The outer device always serves reads from its own buffer, so Unbuffered is removed.
    setOpenMode(openMode & ~QIODevice::Unbuffered);
    setLocalAddress(m_encryptedSocket->localAddress());
    setLocalPort(m_encryptedSocket->localPort());
    setPeerAddress(m_encryptedSocket->peerAddress());
    setPeerPort(m_encryptedSocket->peerPort());
    return true;
}

qintptr TlsServerSocket::socketDescriptor() const
{
    return m_encryptedSocket->socketDescriptor();
}

void TlsServerSocket::startServerEncryption()
{
    // The flag is set before anything can fail, so a failed start is not retried.
    if (m_handshakeStarted)
        return;
    m_handshakeStarted = true;
    m_session = m_context ? m_context->newSession() : nullptr;
    BIO *bio = m_session ? BIO_new(TlsSocketBio::method()) : nullptr;
    if (!bio) {
        failConnection(QAbstractSocket::SslInternalError, QStringLiteral("Cannot create a TLS session."));
        return;
    }
    BIO_set_data(bio, this);
    // One BIO serves as both the read side and the write side, and the session now owns it.
    SSL_set_bio(m_session, bio, bio);
    // Decrypts bytes that arrived before this call, such as a ClientHello that is already
    // buffered.
    transmit();
}

QString TlsServerSocket::protocolVersionName() const
{
    // Empty before the handshake, and again once the connection has ended, since m_encrypted is
    // then cleared.
    return m_encrypted ? QString::fromLatin1(SSL_get_version(m_session)) : QString();
}

qint64 TlsServerSocket::bytesAvailable() const
{
    // Counts bytes in QIODevice's buffer plus decrypted bytes not yet pulled into it.
    return QIODevice::bytesAvailable() + plainBytesWaiting();
}

qint64 TlsServerSocket::bytesToWrite() const
{
    // Counts ciphertext still queued, not plain bytes.
    return m_encryptedSocket->bytesToWrite();
}

bool TlsServerSocket::canReadLine() const
{
    return QIODevice::canReadLine() || m_plain.indexOf('\n', m_plainReadOffset) >= 0;
}

void TlsServerSocket::setReadBufferSize(qint64 size)
{
    QAbstractSocket::setReadBufferSize(size);
    // The encrypted side takes the same bound, so TCP holds the peer back
    // while the plain bytes wait.
    m_encryptedSocket->setReadBufferSize(size);
    // A larger bound frees room, so decrypting resumes on a later turn.
    if (m_encrypted && !readBufferIsFull())
        scheduleTransmit();
}

void TlsServerSocket::setSocketOption(QAbstractSocket::SocketOption option, const QVariant &value)
{
    m_encryptedSocket->setSocketOption(option, value);
}

QVariant TlsServerSocket::socketOption(QAbstractSocket::SocketOption option)
{
    return m_encryptedSocket->socketOption(option);
}

void TlsServerSocket::disconnectFromHost()
{
    if (m_encryptedSocket->state() == UnconnectedState)
        return;
    // close_notify is sent at most once, and only after the handshake. The errors are cleared
    // around SSL_shutdown so its state does not leak into later queries. The alert is recorded as
    // carrying 0 plain bytes, which keeps the bytesWritten accounting aligned.
    if (m_encrypted && !m_closeNotifySent) {
        m_closeNotifySent = true;
        ERR_clear_error();
        SSL_shutdown(m_session);
        ERR_clear_error();
        noteWrittenRecord(0);
    }
    m_encryptedSocket->disconnectFromHost();
}

void TlsServerSocket::close()
{
    // QAbstractSocket::abort() takes the write channel away before it closes.
    const bool aborting = writeChannelCount() == 0;
    QIODevice::close();
    dropReadPlainBytes();
    if (aborting)
        m_encryptedSocket->abort();
    else
        disconnectFromHost();
}

bool TlsServerSocket::waitForConnected(int)
{
    // A socket that adopted a descriptor is either connected already or never will be, so there is
    // nothing to wait for.
    return state() == ConnectedState;
}

bool TlsServerSocket::waitForReadyRead(int msecs)
{
    const QDeadlineTimer deadline(msecs);
    const quint64 emissionsBefore = m_readyReadEmissions;
    QPointer<TlsServerSocket> alive(this);
    // Inner readyRead can bring a partial record that yields no plain bytes, so the loop keeps
    // waiting until transmit has emitted readyRead. A forever timeout of -1 passes through
    // remainingTime() as -1.
    for (;;) {
        transmit();
        // A readyRead handler may have deleted this socket.
        if (!alive)
            return false;
        if (m_readyReadEmissions != emissionsBefore)
            return true;
        if (m_encryptedSocket->state() != ConnectedState)
            return false;
        if (!m_encryptedSocket->waitForReadyRead(int(deadline.remainingTime())) || !alive)
            return alive && m_readyReadEmissions != emissionsBefore;
    }
}

bool TlsServerSocket::waitForBytesWritten(int msecs)
{
    return m_encryptedSocket->waitForBytesWritten(msecs);
}

bool TlsServerSocket::waitForDisconnected(int msecs)
{
    return m_encryptedSocket->waitForDisconnected(msecs);
}

qint64 TlsServerSocket::readData(char *data, qint64 maxSize)
{
    const qint64 count = qMin(maxSize, plainBytesWaiting());
    if (count > 0) {
        std::memcpy(data, m_plain.constData() + m_plainReadOffset, size_t(count));
        m_plainReadOffset += count;
        // Example: with offset 70,000 in 120,000 bytes, both tests hold (70,000 ≥ 65,536 and
        // 140,000 ≥ 120,000), so the read front is cut. This keeps the cost of compacting spread
        // over many reads.
        if (plainBytesWaiting() == 0)
            dropReadPlainBytes();
        else if (m_plainReadOffset >= kPlainCompactionSize && m_plainReadOffset * 2 >= m_plain.size()) {
            m_plain.remove(0, m_plainReadOffset);
            m_plainReadOffset = 0;
        }
    }
    // Reading made room: take in what waited while the buffer was full.
    if (m_encrypted && readBufferSize() > 0
        && (m_encryptedSocket->bytesAvailable() > 0 || SSL_pending(m_session) > 0))
        scheduleTransmit();
    // Returning -1 tells QIODevice that the stream has ended.
    if (count == 0 && maxSize > 0 && state() == UnconnectedState)
        return -1;
    return count;
}

qint64 TlsServerSocket::readLineData(char *data, qint64 maxSize)
{
    const qsizetype newline = m_plain.indexOf('\n', m_plainReadOffset);
    // Example: with "ab\ncd" at offset 0 the newline is at index 2, so the line size is 3.
    const qint64 lineSize = newline >= 0 ? qint64(newline - m_plainReadOffset + 1) : plainBytesWaiting();
    return readData(data, qMin(maxSize, lineSize));
}

qint64 TlsServerSocket::skipData(qint64 maxSize)
{
    const qint64 count = qMin(maxSize, plainBytesWaiting());
    m_plainReadOffset += count;
    if (plainBytesWaiting() == 0)
        dropReadPlainBytes();
    return count;
}

qint64 TlsServerSocket::writeData(const char *data, qint64 size)
{
    // Refuses both before the handshake and after the connection has ended.
    if (!m_encrypted || state() != ConnectedState) {
        setErrorString(QStringLiteral("The TLS connection is not established."));
        return -1;
    }
    qint64 written = 0;
    while (written < size) {
        // Example: a write of 3 MiB takes three SSL_write calls of 1,048,576 bytes each.
        const int piece = int(qMin(size - written, kEncryptPieceSize));
        ERR_clear_error();
        const int result = SSL_write(m_session, data + written, piece);
        if (result <= 0) {
            // Reported on a later turn: the writer is still inside its call.
            const QString reason = QStringLiteral("Cannot encrypt: %1").arg(takeOpenSslError());
            QMetaObject::invokeMethod(
                this, [this, reason] { failConnection(QAbstractSocket::SslInternalError, reason); },
                Qt::QueuedConnection);
            // Only the plain bytes that were actually encrypted are recorded against the queued
            // ciphertext.
            noteWrittenRecord(written);
            setErrorString(reason);
            return written > 0 ? written : -1;
        }
        written += result;
    }
    noteWrittenRecord(written);
    // Handed to the system now, as a plain socket's flush() would: owners
    // flush and may delete the socket in the same turn, and QAbstractSocket's
    // flush() cannot reach this socket. Bytes reported as written meanwhile
    // are told on a later turn, so no writer hears of them inside its write.
    m_writing = true;
    // While m_writing is true, onEncryptedBytesWritten defers its signal.
    m_encryptedSocket->flush();
    m_writing = false;
    return written;
}

int TlsServerSocket::readEncrypted(char *data, int maxSize)
{
    const qint64 count = m_encryptedSocket->read(data, maxSize);
    // Both an error (-1) and an empty buffer become 0, which the BIO turns into a retry.
    return count > 0 ? int(count) : 0;
}

int TlsServerSocket::writeEncrypted(const char *data, int size)
{
    const qint64 count = m_encryptedSocket->write(data, size);
    if (count < 0)
        return -1;
    // These bytes build up until noteWrittenRecord assigns them to a record.
    m_unrecordedEncryptedBytes += count;
    return int(count);
}

void TlsServerSocket::onEncryptedReadyRead()
{
    // Before the handshake starts, received bytes simply wait in the inner buffer.
    if (m_handshakeStarted)
        transmit();
}

void TlsServerSocket::onEncryptedBytesWritten(qint64 count)
{
    qint64 plainWritten = 0;
    // Example: with records {300, 0} and {1100, 1000}, a count of 500 finishes the first and
    // leaves 900 in the second, so nothing is reported. A later count of 900 reports 1,000.
    while (count > 0 && !m_writtenRecords.isEmpty()) {
        WrittenRecord &oldest = m_writtenRecords.first();
        const qint64 taken = qMin(count, oldest.encryptedBytes);
        oldest.encryptedBytes -= taken;
        count -= taken;
        if (oldest.encryptedBytes == 0) {
            plainWritten += oldest.plainBytes;
            m_writtenRecords.removeFirst();
        }
    }
    if (m_writtenRecords.isEmpty())
        m_writtenRecords = QList<WrittenRecord>();
    if (plainWritten == 0)
        return;
    if (!m_writing) {
        emit bytesWritten(plainWritten);
        return;
    }
    m_deferredPlainWritten += plainWritten;
    // Only the first deferral posts a call; later ones add to the pending total.
    if (m_deferredPlainWritten == plainWritten) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                const qint64 count = m_deferredPlainWritten;
                m_deferredPlainWritten = 0;
                emit bytesWritten(count);
            },
            Qt::QueuedConnection);
    }
}

void TlsServerSocket::onInnerStateChanged(QAbstractSocket::SocketState state)
{
    if (state == UnconnectedState) {
        // What arrived before the end is still decrypted and readable.
        transmit();
        m_encrypted = false;
    }
    setSocketState(state);
    emit stateChanged(state);
}

void TlsServerSocket::onInnerError(QAbstractSocket::SocketError error)
{
    setSocketError(error);
    setErrorString(m_encryptedSocket->errorString());
    emit errorOccurred(error);
}

void TlsServerSocket::transmit()
{
    // Reentrancy guard: transmit is reached from signals of both sockets and from wait calls.
    if (!m_session || m_transmitting)
        return;
    m_transmitting = true;
    bool handshakeCompleted = false;
    if (!m_encrypted) {
        if (m_encryptedSocket->state() == UnconnectedState) {
            m_transmitting = false;
            return;
        }
        ERR_clear_error();
        const int result = SSL_do_handshake(m_session);
        // Records the handshake's own records as carrying 0 plain bytes.
        noteWrittenRecord(0);
        if (result != 1) {
            const int error = SSL_get_error(m_session, result);
            m_transmitting = false;
            // WANT_READ and WANT_WRITE just mean waiting for more data from the peer.
            if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE)
                failConnection(QAbstractSocket::SslHandshakeFailedError,
                               QStringLiteral("The TLS handshake failed: %1").arg(takeOpenSslError()));
            return;
        }
        m_encrypted = true;
        handshakeCompleted = true;
    }

    const qint64 waitingBefore = plainBytesWaiting();
    const DecryptOutcome outcome = decryptApplicationData();
    // The guard is cleared before any signal is emitted, so handlers may call transmit again.
    m_transmitting = false;

    QPointer<TlsServerSocket> alive(this);
    if (handshakeCompleted) {
        emit encrypted();
        if (!alive)
            return;
    }
    if (plainBytesWaiting() > waitingBefore) {
        // The counter is incremented before the emit so waitForReadyRead sees the new data even if
        // a handler re-enters.
        ++m_readyReadEmissions;
        emit readyRead();
        if (!alive)
            return;
    }
    if (outcome == DecryptOutcome::PeerClosed)
        disconnectFromHost();
    else if (outcome == DecryptOutcome::Failed)
        failConnection(QAbstractSocket::SslInternalError, m_decryptFailure);
}

TlsServerSocket::DecryptOutcome TlsServerSocket::decryptApplicationData()
{
    DecryptOutcome outcome = DecryptOutcome::Waiting;
    // When the read bound is hit, the rest stays in the session or the inner socket until readData
    // schedules another pass.
    while (!readBufferIsFull()) {
        const qsizetype oldSize = m_plain.size();
        // Example: 100 bytes held grow to 16,484; an SSL_read returning 5,000 then shrinks the
        // buffer to 5,100.
        m_plain.resize(oldSize + kDecryptPieceSize);
        ERR_clear_error();
        const int result = SSL_read(m_session, m_plain.data() + oldSize, kDecryptPieceSize);
        if (result > 0) {
            m_plain.resize(oldSize + result);
            continue;
        }
        m_plain.resize(oldSize);
        const int error = SSL_get_error(m_session, result);
        // ZERO_RETURN means the peer sent close_notify.
        if (error == SSL_ERROR_ZERO_RETURN) {
            outcome = DecryptOutcome::PeerClosed;
        } else if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE) {
            // The text is kept here because transmit reports it only after emitting its other
            // signals.
            m_decryptFailure = QStringLiteral("Cannot decrypt: %1").arg(takeOpenSslError());
            outcome = DecryptOutcome::Failed;
        }
        break;
    }
    // Reading may answer the peer (a key update, say).
    noteWrittenRecord(0);
    if (plainBytesWaiting() == 0)
        dropReadPlainBytes();
    return outcome;
}

void TlsServerSocket::scheduleTransmit()
{
    // Coalesces repeated requests into one queued call.
    if (m_transmitScheduled)
        return;
    m_transmitScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_transmitScheduled = false;
            transmit();
        },
        Qt::QueuedConnection);
}

void TlsServerSocket::noteWrittenRecord(qint64 plainBytes)
{
    // Calls that produced no ciphertext add no record, so every record has encrypted bytes that
    // will drain.
    if (m_unrecordedEncryptedBytes == 0)
        return;
    m_writtenRecords.append(WrittenRecord{m_unrecordedEncryptedBytes, plainBytes});
    m_unrecordedEncryptedBytes = 0;
}

void TlsServerSocket::failConnection(QAbstractSocket::SocketError error, const QString &reason)
{
    qDebug().noquote() << QStringLiteral("TLS connection with %1 closed. %2").arg(peerAddress().toString(), reason);
    setSocketError(error);
    setErrorString(reason);
    QPointer<TlsServerSocket> alive(this);
    // The abort is skipped if a handler deleted the socket during this signal.
    emit errorOccurred(error);
    if (alive)
        m_encryptedSocket->abort();
}

void TlsServerSocket::dropReadPlainBytes()
{
    // An idle connection keeps no buffer.
    m_plain = QByteArray();
    m_plainReadOffset = 0;
}

bool TlsServerSocket::readBufferIsFull() const
{
    // A bound of 0 means unbounded; both the QIODevice buffer and m_plain count toward the bound.
    return readBufferSize() > 0 && QIODevice::bytesAvailable() + plainBytesWaiting() >= readBufferSize();
}
