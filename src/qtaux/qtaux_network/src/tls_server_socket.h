#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtNetwork/QTcpSocket>

#include <memory>

class TlsServerContext;

namespace qtaux_network_impl {
struct TlsSocketBio;
}

typedef struct ssl_st SSL;

// The server side of one TLS connection, seen by its owner as a QTcpSocket
// that reads and writes plain bytes. The encrypted bytes travel through an
// inner QTcpSocket (a child); an OpenSSL session of the listener's shared
// TlsServerContext turns them into plain bytes and back.
//
// It accepts a descriptor unencrypted; startServerEncryption() runs the
// handshake, and encrypted() tells that it is done. A handshake that fails
// ends with errorOccurred(SslHandshakeFailedError) and the connection
// aborted.
//
// Like QAbstractSocket: close() and disconnectFromHost() end the connection
// once what was written has left (sending TLS close_notify first), abort()
// drops it at once, and a size set by setReadBufferSize() bounds the plain
// bytes waiting to be read, so TCP holds back a fast peer. abort() is told
// from close() by the write channel QAbstractSocket::abort() resets first.
//
// One thread at a time, like any QObject; moveToThread moves the inner socket
// along.
class TlsServerSocket : public QTcpSocket
{
    Q_OBJECT

public:
    explicit TlsServerSocket(std::shared_ptr<const TlsServerContext> context, QObject *parent = nullptr);
    ~TlsServerSocket() override;

    bool setSocketDescriptor(qintptr socketDescriptor, SocketState state = ConnectedState,
                             OpenMode openMode = ReadWrite) override;
    qintptr socketDescriptor() const override;
    // Starts the server side of the handshake, at once on bytes already
    // received. A second call does nothing.
    void startServerEncryption();
    bool isEncrypted() const { return m_encrypted; }
    // The protocol version the handshake agreed on, e.g. "TLSv1.3"; empty before.
    QString protocolVersionName() const;

    qint64 bytesAvailable() const override;
    qint64 bytesToWrite() const override;
    bool canReadLine() const override;
    void setReadBufferSize(qint64 size) override;
    void setSocketOption(QAbstractSocket::SocketOption option, const QVariant &value) override;
    QVariant socketOption(QAbstractSocket::SocketOption option) override;
    void disconnectFromHost() override;
    void close() override;
    bool waitForConnected(int msecs = 30000) override;
    bool waitForReadyRead(int msecs = 30000) override;
    bool waitForBytesWritten(int msecs = 30000) override;
    bool waitForDisconnected(int msecs = 30000) override;

signals:
    void encrypted();

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 readLineData(char *data, qint64 maxSize) override;
    qint64 skipData(qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    friend struct qtaux_network_impl::TlsSocketBio;

    // Encrypted bytes handed to the inner socket by one TLS call, and the
    // plain bytes they carry (0 for handshake and alert records): the plain
    // count is reported as written once all of its encrypted bytes left.
    struct WrittenRecord
    {
        qint64 encryptedBytes;
        qint64 plainBytes;
    };

    // The OpenSSL glue: takes received encrypted bytes (0 when none are
    // waiting), queues encrypted bytes for the peer.
    int readEncrypted(char *data, int maxSize);
    int writeEncrypted(const char *data, int size);
    enum class DecryptOutcome {
        Waiting,
        PeerClosed,
        Failed,
    };

    void onEncryptedReadyRead();
    void onEncryptedBytesWritten(qint64 count);
    void onInnerStateChanged(QAbstractSocket::SocketState state);
    void onInnerError(QAbstractSocket::SocketError error);
    // Runs the handshake while it is not done, then decrypts what arrived.
    void transmit();
    DecryptOutcome decryptApplicationData();
    void scheduleTransmit();
    void noteWrittenRecord(qint64 plainBytes);
    void failConnection(QAbstractSocket::SocketError error, const QString &reason);
    qint64 plainBytesWaiting() const { return m_plain.size() - m_plainReadOffset; }
    void dropReadPlainBytes();
    bool readBufferIsFull() const;

    const std::shared_ptr<const TlsServerContext> m_context;
    QTcpSocket *const m_encryptedSocket;
    SSL *m_session = nullptr;
    bool m_handshakeStarted = false;
    bool m_encrypted = false;
    bool m_closeNotifySent = false;
    bool m_transmitting = false;
    bool m_transmitScheduled = false;
    bool m_writing = false;
    // Plain bytes that left while a write was flushing, to be reported.
    qint64 m_deferredPlainWritten = 0;
    // Decrypted bytes not yet read; the first m_plainReadOffset of them are.
    QByteArray m_plain;
    qsizetype m_plainReadOffset = 0;
    quint64 m_readyReadEmissions = 0;
    QString m_decryptFailure;
    qint64 m_unrecordedEncryptedBytes = 0;
    QList<WrittenRecord> m_writtenRecords;
};
