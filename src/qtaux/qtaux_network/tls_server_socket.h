#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtNetwork/QTcpSocket>

#include <memory>

class QSocketNotifier;
class TlsServerContext;

namespace qtaux_network_impl {
struct TlsSocketBio;
}

typedef struct ssl_st SSL;

// The server side of one TLS connection, seen by its owner as a QTcpSocket
// that reads and writes plain bytes. It works on the accepted descriptor
// itself (two socket notifiers, no inner socket), and an OpenSSL session of
// the listener's shared TlsServerContext turns what it receives into plain
// bytes and what it is given into records, so an idle connection holds a
// session and no buffer.
//
// It accepts a descriptor unencrypted and reads nothing of it until
// startServerEncryption() runs the handshake (a peer that leaves before is
// noticed, and bytesWaitingForHandshake() tells once that the peer's first
// bytes have arrived); encrypted() tells that the handshake is done. A handshake that
// fails ends with errorOccurred(SslHandshakeFailedError) and the connection
// closed.
//
// Like QAbstractSocket: writes go to the system at once as far as it takes
// them (so flush() has nothing to do), close() and disconnectFromHost() end
// the connection once what was written has left (TLS close_notify first),
// abort() drops it at once (a reset, with what the system still held), and
// a size set by setReadBufferSize() bounds the plain bytes waiting to be
// read, so TCP holds back a fast peer. One turn of
// the event loop decrypts a bounded amount, so a peer that sends without
// pause cannot hold the thread, even with no read buffer size. abort() is
// told from close() by the write channel QAbstractSocket::abort() takes away
// before it closes. bytesWritten() counts plain bytes; it is never emitted
// inside a write.
//
// One thread at a time, like any QObject; moveToThread moves the notifiers
// along.
class TlsServerSocket : public QTcpSocket
{
    Q_OBJECT

public:
    explicit TlsServerSocket(std::shared_ptr<const TlsServerContext> context, QObject *parent = nullptr);
    ~TlsServerSocket() override;

    bool setSocketDescriptor(qintptr socketDescriptor, SocketState state = ConnectedState,
                             OpenMode openMode = ReadWrite) override;
    qintptr socketDescriptor() const override { return m_descriptor; }
    // Starts the server side of the handshake, at once on bytes already
    // received. A second call does nothing.
    void startServerEncryption();
    bool isEncrypted() const { return m_encrypted; }
    // The protocol version the handshake agreed on, e.g. "TLSv1.3"; empty before.
    QString protocolVersionName() const;
    // What peek() gives, without making the device keep a read buffer of its
    // own for the rest of the connection.
    QByteArray peekDecrypted(qint64 maxSize);

    qint64 bytesAvailable() const override;
    qint64 bytesToWrite() const override;
    bool canReadLine() const override;
    void setReadBufferSize(qint64 size) override;
    void setSocketOption(QAbstractSocket::SocketOption option, const QVariant &value) override;
    QVariant socketOption(QAbstractSocket::SocketOption option) override;
    void disconnectFromHost() override;
    // Ends the sending side only: close_notify, then the TCP FIN once what was
    // written has left, while what the peer still sends can be read. For a
    // server that answered and then drops the rest of a request before closing.
    Q_INVOKABLE void shutdownWrite();
    void close() override;
    bool waitForConnected(int msecs = 30000) override;
    bool waitForReadyRead(int msecs = 30000) override;
    bool waitForBytesWritten(int msecs = 30000) override;
    bool waitForDisconnected(int msecs = 30000) override;

signals:
    // Before startServerEncryption(), once: the peer has sent its first bytes,
    // which wait in the system for the handshake.
    void bytesWaitingForHandshake();
    void encrypted();

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 readLineData(char *data, qint64 maxSize) override;
    qint64 skipData(qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    friend struct qtaux_network_impl::TlsSocketBio;

    // Encrypted bytes that waited for the system after one TLS call, and the
    // plain bytes they carry (0 for handshake and alert records): the plain
    // count is reported as written once all of its encrypted bytes left.
    struct WrittenRecord
    {
        qint64 waitingBytes;
        qint64 plainBytes;
    };

    enum class DecryptOutcome {
        Waiting,
        PeerClosed,
        Failed,
    };

    // The OpenSSL glue: takes received encrypted bytes (0 when none are
    // waiting), sends encrypted bytes or queues what the system does not take.
    int readEncrypted(char *data, int maxSize);
    int writeEncrypted(const char *data, int size);
    // Sends what the system takes now; a failure other than a full buffer
    // marks the transport failed.
    qint64 sendToSystem(const char *data, qint64 size);

    void onReadable();
    void onWritable();
    // Runs the handshake while it is not done, then decrypts what arrived.
    void transmit();
    DecryptOutcome decryptApplicationData();
    void scheduleTransmit();
    void noteWrittenRecord(qint64 plainBytes);
    void sendCloseNotify();
    void reportWrittenLater(qint64 plainBytes);
    void creditSentBytes(qint64 count);
    void enableReading(bool enabled);
    void failConnection(QAbstractSocket::SocketError error, const QString &reason);
    // The peer closed or the system reported an error: the connection ends.
    void endOnTransportFailure();
    // Closes the descriptor at once and reports the end.
    void closeConnection();
    qint64 plainBytesWaiting() const { return m_plain.size() - m_plainReadOffset; }
    void dropReadPlainBytes();
    bool readBufferIsFull() const;
    // After the owner took bytes: reading resumes once the buffer has room.
    void resumeReadingIfRoom();

    const std::shared_ptr<const TlsServerContext> m_context;
    qintptr m_descriptor = -1;
    QSocketNotifier *m_readNotifier = nullptr;
    // Made when the system first leaves bytes unsent.
    QSocketNotifier *m_writeNotifier = nullptr;
    SSL *m_session = nullptr;
    bool m_handshakeStarted = false;
    bool m_encrypted = false;
    bool m_closeNotifySent = false;
    bool m_transmitting = false;
    bool m_transmitScheduled = false;
    // Set by a disconnect waiting for its last bytes to leave.
    bool m_closeWhenSent = false;
    // Set by shutdownWrite() waiting for its last bytes to leave.
    bool m_shutdownWriteWhenSent = false;
    bool m_readChannelFinished = false;
    // What the system said when receiving or sending failed (0: the peer
    // closed), once it did.
    bool m_transportFailed = false;
    int m_transportErrno = 0;
    // Decrypted bytes not yet read; the first m_plainReadOffset of them are.
    QByteArray m_plain;
    qsizetype m_plainReadOffset = 0;
    // Encrypted bytes the system has not taken yet; the first
    // m_unsentOffset of them it has.
    QByteArray m_unsent;
    qsizetype m_unsentOffset = 0;
    quint64 m_readyReadEmissions = 0;
    QString m_decryptFailure;
    qint64 m_unrecordedWaitingBytes = 0;
    QList<WrittenRecord> m_writtenRecords;
    // Plain bytes written to be reported on the next turn.
    qint64 m_plainWrittenToReport = 0;
};
