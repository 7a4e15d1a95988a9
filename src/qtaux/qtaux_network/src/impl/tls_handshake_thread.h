#pragma once

#include <QtCore/QPointer>
#include <QtCore/QSemaphore>
#include <QtCore/QThread>
#include <QtNetwork/QSslCertificate>
#include <QtNetwork/QSslKey>

class QSslSocket;
class TcpListener;

namespace qtaux_network_impl {

class TlsHandshaker;

// A thread that runs the server side of TLS handshakes, so that the private
// key operations of a burst of new clients spread over the processors instead
// of queueing on the listener's thread. A socket whose handshake completes is
// moved to the listener's thread and handed out through the listener's
// newConnection; one that fails, disconnects or is still not encrypted within
// the time limit is closed here.
class TlsHandshakeThread : public QThread
{
    Q_OBJECT

public:
    static constexpr int kHandshakeTimeoutMs = 10000;

    // Started at once on the epoll dispatcher; returns once it takes sockets.
    TlsHandshakeThread(const QSslCertificate &certificate, const QSslKey &key, TcpListener *listener,
                       int handshakeTimeoutMs = kHandshakeTimeoutMs);
    // Quits and joins the thread; sockets still in their handshake are closed.
    ~TlsHandshakeThread() override;

    // Any thread: queues the accepted descriptor's handshake on this thread.
    void handshake(qintptr socketDescriptor);

protected:
    void run() override;

private:
    const QSslCertificate m_certificate;
    const QSslKey m_key;
    const QPointer<TcpListener> m_listener;
    QThread *const m_listenerThread;
    const int m_handshakeTimeoutMs;
    QSemaphore m_ready;
    TlsHandshaker *m_handshaker = nullptr;
};

} // namespace qtaux_network_impl
