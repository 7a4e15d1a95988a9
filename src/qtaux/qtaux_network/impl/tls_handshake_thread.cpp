#include "qtaux/qtaux_network/impl/tls_handshake_thread.h"

#include "qtaux/qtaux_core/event_dispatcher/epoll_event_dispatcher.h"
#include "qtaux/qtaux_network/impl/client_descriptor_count.h"
#include "qtaux/qtaux_network/tcp_listener.h"
#include "qtaux/qtaux_network/tls_server_socket.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QElapsedTimer>
#include <QtCore/QSet>
#include <QtCore/QTimer>

#include <deque>
#include <unistd.h>

namespace qtaux_network_impl {

// Lives on its TlsHandshakeThread; the sockets in their handshake or waiting
// for it are its children until they are handed over.
class TlsHandshaker : public QObject
{
public:
    static constexpr int kQueueSweepIntervalMs = 1000;

    TlsHandshaker(std::shared_ptr<const TlsServerContext> context, QPointer<TcpListener> listener,
                  QThread *listenerThread, const TlsHandshakeLimits &limits)
        : m_context(std::move(context))
        , m_listener(listener)
        , m_listenerThread(listenerThread)
        , m_limits(limits)
    {
        m_clock.start();
        m_queueSweep.setInterval(kQueueSweepIntervalMs);
        connect(&m_queueSweep, &QTimer::timeout, this, [this] { dropStaleWaiting(); });
        m_silentSweep.setSingleShot(true);
        connect(&m_silentSweep, &QTimer::timeout, this, [this] { dropSilent(); });
    }

    ~TlsHandshaker() override
    {
        // The sockets go before the members their signals reach.
        const QList<TlsServerSocket *> sockets = findChildren<TlsServerSocket *>(Qt::FindDirectChildrenOnly);
        for (TlsServerSocket *socket : sockets) {
            disconnect(socket, nullptr, this, nullptr);
            delete socket;
        }
    }

    // Takes an accepted descriptor, counted by ClientDescriptorCount.
    void accept(qintptr socketDescriptor)
    {
        auto *socket = new TlsServerSocket(m_context, this);
        ClientDescriptorCount::releaseWith(socket);
        if (!socket->setSocketDescriptor(socketDescriptor, QAbstractSocket::ConnectedState, QIODevice::ReadWrite)) {
            qCritical().noquote() << QStringLiteral("Cannot set socket descriptor: %1.").arg(socketDescriptor);
            delete socket;
            // Accepted by the listener, so ours to close.
            ::close(int(socketDescriptor));
            return;
        }
        // Until its client's first bytes arrive the socket only watches its
        // descriptor: it holds no handshake place, reads nothing and is closed
        // when its peer leaves or stays silent too long.
        connect(socket, &QAbstractSocket::disconnected, this, [socket] { socket->deleteLater(); });
        connect(socket, &QAbstractSocket::errorOccurred, this, [socket] {
            if (socket->state() != QAbstractSocket::ConnectedState) {
                socket->deleteLater();
            }
        });
        connect(socket, &QObject::destroyed, this, [this, socket] { m_silent.remove(socket); });
        connect(socket, &TlsServerSocket::bytesWaitingForHandshake, this, [this, socket] { onFirstBytes(socket); });
        m_silent.insert(socket);
        m_silentSince.push_back(Waiting{socket, m_clock.elapsed()});
        if (!m_silentSweep.isActive()) {
            scheduleSilentSweep();
        }
    }

private:
    struct Waiting
    {
        // Null once the peer closed: skipped when its turn comes.
        QPointer<TlsServerSocket> socket;
        qint64 sinceMs;
    };

    // The client spoke: its socket takes a handshake place, or waits for one.
    void onFirstBytes(TlsServerSocket *socket)
    {
        if (!m_silent.remove(socket)) {
            return;
        }
        if (m_inHandshake.size() < m_limits.maxHandshakesPerThread && m_waiting.empty()) {
            startHandshake(socket);
            return;
        }
        // Its first bytes wait in the system for the handshake.
        m_waiting.push_back(Waiting{socket, m_clock.elapsed()});
        if (!m_queueSweep.isActive()) {
            m_queueSweep.start();
        }
    }

    void scheduleSilentSweep()
    {
        while (!m_silentSince.empty()
               && (!m_silentSince.front().socket || !m_silent.contains(m_silentSince.front().socket))) {
            m_silentSince.pop_front();
        }
        if (m_silentSince.empty()) {
            return;
        }
        const qint64 dueInMs = m_silentSince.front().sinceMs + m_limits.firstBytesTimeoutMs - m_clock.elapsed();
        m_silentSweep.start(int(qBound(qint64(0), dueInMs, qint64(m_limits.firstBytesTimeoutMs))));
    }

    // Sockets are accepted in order, so the silent ones due are at the front
    // (behind entries of sockets that spoke or went, which are skipped).
    void dropSilent()
    {
        const qint64 oldestAllowed = m_clock.elapsed() - m_limits.firstBytesTimeoutMs;
        while (!m_silentSince.empty()) {
            const Waiting &front = m_silentSince.front();
            TlsServerSocket *socket = front.socket;
            if (socket && m_silent.contains(socket)) {
                if (front.sinceMs > oldestAllowed) {
                    break;
                }
                m_silent.remove(socket);
                disconnect(socket, nullptr, this, nullptr);
                socket->abort();
                socket->deleteLater();
            }
            m_silentSince.pop_front();
        }
        scheduleSilentSweep();
    }

    void startHandshake(TlsServerSocket *socket)
    {
        disconnect(socket, nullptr, this, nullptr);
        m_inHandshake.insert(socket);
        connect(socket, &QObject::destroyed, this, [this, socket] { endHandshake(socket); });

        // Closing and handing out exclude each other: the limit aborts the
        // socket, so a later handOver sees it unconnected, and a completed
        // handshake ends the limit at once, so no deletion is ever pending
        // for a socket that is handed out (it would go along with the socket
        // and strike on the listener's thread).
        auto *limit = new QTimer(this);
        limit->setSingleShot(true);
        connect(limit, &QTimer::timeout, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        connect(limit, &QTimer::timeout, limit, &QObject::deleteLater);
        limit->start(m_limits.handshakeTimeoutMs);
        connect(socket, &QObject::destroyed, limit, &QObject::deleteLater);
        connect(socket, &TlsServerSocket::encrypted, limit, &QTimer::stop);
        connect(socket, &TlsServerSocket::encrypted, limit, &QObject::deleteLater);

        // Moved only once the socket has finished the work around its signal:
        // it must not touch its notifiers from a thread it no longer lives on.
        connect(socket, &TlsServerSocket::encrypted, this, [this, socket] { handOver(socket); }, Qt::QueuedConnection);
        connect(socket, &QAbstractSocket::disconnected, this, [socket] { socket->deleteLater(); });
        connect(socket, &QAbstractSocket::errorOccurred, this, [socket] {
            if (!socket->isEncrypted() && socket->state() != QAbstractSocket::ConnectedState) {
                socket->deleteLater();
            }
        });
        socket->startServerEncryption();
    }

    // A handshake is over (handed out or closed): its place goes to the
    // longest waiting socket. Started on a later turn, so that a socket being
    // destroyed never starts another's handshake from inside its destructor.
    void endHandshake(TlsServerSocket *socket)
    {
        if (!m_inHandshake.remove(socket) || m_startNextPending) {
            return;
        }
        m_startNextPending = true;
        QMetaObject::invokeMethod(this, [this] { startWaiting(); }, Qt::QueuedConnection);
    }

    void startWaiting()
    {
        m_startNextPending = false;
        while (m_inHandshake.size() < m_limits.maxHandshakesPerThread && !m_waiting.empty()) {
            QPointer<TlsServerSocket> socket = m_waiting.front().socket;
            m_waiting.pop_front();
            if (!socket) {
                continue;
            }
            if (socket->state() == QAbstractSocket::ConnectedState) {
                startHandshake(socket);
            } else {
                socket->deleteLater();
            }
        }
        if (m_waiting.empty()) {
            m_queueSweep.stop();
        }
    }

    // The queue is in arrival order, so the stale sockets are at its front.
    void dropStaleWaiting()
    {
        const qint64 oldestAllowed = m_clock.elapsed() - m_limits.maxQueueWaitMs;
        while (!m_waiting.empty() && (!m_waiting.front().socket || m_waiting.front().sinceMs <= oldestAllowed)) {
            if (TlsServerSocket *socket = m_waiting.front().socket) {
                disconnect(socket, nullptr, this, nullptr);
                socket->abort();
                socket->deleteLater();
            }
            m_waiting.pop_front();
        }
        if (m_waiting.empty()) {
            m_queueSweep.stop();
        }
    }

    void handOver(TlsServerSocket *socket)
    {
        if (socket->state() != QAbstractSocket::ConnectedState) {
            // Gone between its handshake and this turn: its deletion is queued.
            return;
        }
        // The new owner makes its own connections; nothing of ours goes along.
        disconnect(socket, nullptr, this, nullptr);
        endHandshake(socket);
        socket->setParent(nullptr);
        // Queued before the move, so it travels with the socket's other
        // pending events: once the socket belongs to the listener's thread,
        // which may close and delete it, this thread never touches it again.
        QPointer<TcpListener> listener = m_listener;
        QMetaObject::invokeMethod(
            socket,
            [socket, listener] {
                if (listener) {
                    emit listener->newConnection(socket);
                } else {
                    delete socket;
                }
            },
            Qt::QueuedConnection);
        socket->moveToThread(m_listenerThread);
    }

    const std::shared_ptr<const TlsServerContext> m_context;
    const QPointer<TcpListener> m_listener;
    QThread *const m_listenerThread;
    const TlsHandshakeLimits m_limits;
    QElapsedTimer m_clock;
    // Sockets whose handshake has started and is not over.
    QSet<TlsServerSocket *> m_inHandshake;
    // Sockets waiting for their handshake, oldest first.
    std::deque<Waiting> m_waiting;
    QTimer m_queueSweep;
    // Sockets whose client has sent nothing yet, and their accept times in
    // order (entries of sockets that since spoke or went are skipped).
    QSet<TlsServerSocket *> m_silent;
    std::deque<Waiting> m_silentSince;
    QTimer m_silentSweep;
    bool m_startNextPending = false;
};

TlsHandshakeThread::TlsHandshakeThread(std::shared_ptr<const TlsServerContext> context, TcpListener *listener,
                                       const TlsHandshakeLimits &limits)
    : m_context(std::move(context))
    , m_listener(listener)
    , m_listenerThread(listener->thread())
    , m_limits(limits)
{
    setObjectName(QStringLiteral("TlsHandshakeThread"));
    setEventDispatcher(new EpollEventDispatcher);
    start(QThread::InheritPriority);
    m_ready.acquire();
}

TlsHandshakeThread::~TlsHandshakeThread()
{
    quit();
    wait();
}

void TlsHandshakeThread::handshake(qintptr socketDescriptor)
{
    TlsHandshaker *handshaker = m_handshaker;
    QMetaObject::invokeMethod(
        handshaker, [handshaker, socketDescriptor] { handshaker->accept(socketDescriptor); },
        Qt::QueuedConnection);
}

void TlsHandshakeThread::run()
{
    TlsHandshaker handshaker(m_context, m_listener, m_listenerThread, m_limits);
    m_handshaker = &handshaker;
    m_ready.release();
    exec();
    // Descriptors queued after the loop ended still get a socket, which closes
    // them with the handshaker's other children.
    QCoreApplication::sendPostedEvents(&handshaker, QEvent::MetaCall);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace qtaux_network_impl
