#pragma once

#include "qtaux/qtaux_network/tls_handshake_limits.h"

#include <QtCore/QPointer>
#include <QtCore/QSemaphore>
#include <QtCore/QThread>

#include <memory>

class TcpListener;
class TlsServerContext;

namespace qtaux_network_impl {

class TlsHandshakeAdmission;
class TlsHandshaker;

// A thread that runs the server side of TLS handshakes, so that the private
// key operations of a burst of new clients spread over the processors instead
// of queueing on the listener's thread. Each handshake runs as its client's
// bytes arrive; the admission, shared by the listener's threads, says which
// sockets may start theirs and which wait (TlsHandshakeLimits). A socket whose
// handshake completes is moved to the listener's thread and handed out
// through the listener's newConnection; one that fails, disconnects, is still
// not encrypted within the time limit or waits too long for its turn is
// closed here.
class TlsHandshakeThread : public QThread
{
    Q_OBJECT

public:
    // Started at once on the epoll dispatcher; returns once it takes sockets.
    TlsHandshakeThread(std::shared_ptr<const TlsServerContext> context,
                       std::shared_ptr<TlsHandshakeAdmission> admission, TcpListener *listener,
                       const TlsHandshakeLimits &limits);
    // Quits and joins the thread; sockets still in their handshake are closed.
    // The admission must be closed first when other threads share it.
    ~TlsHandshakeThread() override;

    // Any thread: queues the accepted descriptor's handshake on this thread.
    // Descriptors are taken in the order given.
    void handshake(qintptr socketDescriptor);

protected:
    void run() override;

private:
    const std::shared_ptr<const TlsServerContext> m_context;
    const std::shared_ptr<TlsHandshakeAdmission> m_admission;
    const QPointer<TcpListener> m_listener;
    QThread *const m_listenerThread;
    const TlsHandshakeLimits m_limits;
    QSemaphore m_ready;
    TlsHandshaker *m_handshaker = nullptr;
};

} // namespace qtaux_network_impl
