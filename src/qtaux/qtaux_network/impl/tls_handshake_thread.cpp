#include "qtaux/qtaux_network/impl/tls_handshake_thread.h"

#include "qtaux/qtaux_core/event_dispatcher/epoll_event_dispatcher.h"
#include "qtaux/qtaux_network/impl/client_descriptor_count.h"
#include "qtaux/qtaux_network/impl/tls_handshake_admission.h"
#include "qtaux/qtaux_network/tcp_listener.h"
#include "qtaux/qtaux_network/tls_server_socket.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QElapsedTimer>
#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QTimer>

#include <atomic>
#include <deque>
#include <poll.h>
#include <unistd.h>
#include <vector>

namespace qtaux_network_impl {

namespace {

// Tickets are unique over every handshake thread of the process.
std::atomic<quint64> lastTicket{0};

} // namespace

// Lives on its TlsHandshakeThread; the sockets in their handshake or waiting
// for it are its children until they are handed over.
class TlsHandshaker : public QObject, public TlsHandshakeAdmission::Waiter
{
public:
    static constexpr int kQueueSweepIntervalMs = 1000;

    TlsHandshaker(std::shared_ptr<const TlsServerContext> context, std::shared_ptr<TlsHandshakeAdmission> admission,
                  QPointer<TcpListener> listener, QThread *listenerThread, const TlsHandshakeLimits &limits)
        : m_context(std::move(context))
        , m_admission(std::move(admission))
        , m_listener(listener)
        , m_listenerThread(listenerThread)
        , m_limits(limits)
    {
        m_clock.start();
        m_queueSweep.setInterval(kQueueSweepIntervalMs);
        connect(&m_queueSweep, &QTimer::timeout, this, [this] { sweepWaiting(); });
        m_silentSweep.setSingleShot(true);
        connect(&m_silentSweep, &QTimer::timeout, this, [this] { dropSilent(); });
    }

    ~TlsHandshaker() override
    {
        // The sockets go before the members their signals reach.
        const QList<TlsServerSocket *> sockets = findChildren<TlsServerSocket *>(Qt::FindDirectChildrenOnly);
        for (TlsServerSocket *socket : sockets) {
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
        // descriptor: it holds no session, reads nothing and is closed when
        // its peer leaves or stays silent too long.
        connect(socket, &QAbstractSocket::disconnected, this, [socket] { socket->deleteLater(); });
        connect(socket, &QAbstractSocket::errorOccurred, this, [socket] {
            if (socket->state() != QAbstractSocket::ConnectedState) {
                socket->deleteLater();
            }
        });
        connect(socket, &QObject::destroyed, this, [this, socket] { m_silent.remove(socket); });
        connect(socket, &TlsServerSocket::bytesWaitingForHandshake, this, [this, socket] { onFirstBytes(socket); });
        m_silent.insert(socket);
        m_silentSince.push_back(Silent{socket, m_clock.elapsed()});
        if (!m_silentSweep.isActive()) {
            scheduleSilentSweep();
        }
    }

    // Any thread, with the admission's lock held: only posts.
    void admitted(quint64 ticket) override
    {
        QMetaObject::invokeMethod(this, [this, ticket] { startAdmitted(ticket); }, Qt::QueuedConnection);
    }

private:
    struct Silent
    {
        // Null once the socket went.
        QPointer<TlsServerSocket> socket;
        qint64 sinceMs;
    };
    struct Waiting
    {
        TlsServerSocket *socket;
        QByteArray source;
    };
    struct WaitingSince
    {
        quint64 ticket;
        qint64 sinceMs;
    };

    // The client spoke: its socket starts its handshake, or waits its turn
    // with its first bytes unread in the system.
    void onFirstBytes(TlsServerSocket *socket)
    {
        if (!m_silent.remove(socket)) {
            return;
        }
        const QByteArray source = TlsHandshakeAdmission::sourceOf(socket->peerAddress());
        const quint64 ticket = ++lastTicket;
        if (m_admission->enter(source, ticket, this)) {
            startHandshake(socket, source);
            return;
        }
        m_waiting.insert(ticket, Waiting{socket, source});
        m_waitingSince.push_back(WaitingSince{ticket, m_clock.elapsed()});
        connect(socket, &QObject::destroyed, this, [this, ticket] { stopWaiting(ticket); });
        if (!m_queueSweep.isActive()) {
            m_queueSweep.start();
        }
    }

    // A waiting socket goes without its turn (its place, when its admission
    // crossed its going, is given back).
    void stopWaiting(quint64 ticket)
    {
        const auto found = m_waiting.constFind(ticket);
        if (found == m_waiting.constEnd()) {
            return;
        }
        const QByteArray source = found->source;
        m_waiting.erase(found);
        if (!m_admission->withdraw(source, ticket)) {
            m_admission->leave(source);
        }
    }

    void startAdmitted(quint64 ticket)
    {
        const auto found = m_waiting.constFind(ticket);
        if (found == m_waiting.constEnd()) {
            // Gone meanwhile; its place was given back then.
            return;
        }
        const Waiting waiting = *found;
        m_waiting.erase(found);
        if (waiting.socket->state() != QAbstractSocket::ConnectedState) {
            m_admission->leave(waiting.source);
            disconnect(waiting.socket, nullptr, this, nullptr);
            waiting.socket->deleteLater();
            return;
        }
        startHandshake(waiting.socket, waiting.source);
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
            const Silent &front = m_silentSince.front();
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

    // The socket holds a place of the admission until its handshake is over.
    void startHandshake(TlsServerSocket *socket, const QByteArray &source)
    {
        disconnect(socket, nullptr, this, nullptr);
        m_inHandshake.insert(socket, source);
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

    // A handshake is over (handed out or closed): its place goes on. The
    // admission only posts, so this is safe inside the socket's destructor.
    void endHandshake(TlsServerSocket *socket)
    {
        const auto found = m_inHandshake.constFind(socket);
        if (found == m_inHandshake.constEnd()) {
            return;
        }
        const QByteArray source = *found;
        m_inHandshake.erase(found);
        m_admission->leave(source);
    }

    // Closes the waiting sockets whose peer left or that waited too long.
    void sweepWaiting()
    {
        dropLeftWaiting();
        // The queue is in arrival order, so the stale sockets are at its front
        // (behind entries of sockets that started or went, which are skipped).
        const qint64 oldestAllowed = m_clock.elapsed() - m_limits.maxQueueWaitMs;
        while (!m_waitingSince.empty()) {
            const WaitingSince front = m_waitingSince.front();
            const auto found = m_waiting.constFind(front.ticket);
            if (found != m_waiting.constEnd()) {
                if (front.sinceMs > oldestAllowed) {
                    break;
                }
                dropWaiting(front.ticket);
            }
            m_waitingSince.pop_front();
        }
        if (m_waitingSince.empty()) {
            m_queueSweep.stop();
        }
    }

    // A waiting socket is not read, so its unread first bytes would hide the
    // end of its connection from the read notifier: the system is asked
    // directly. A TLS client that stopped sending can never finish its
    // handshake, so a half-close counts as leaving.
    void dropLeftWaiting()
    {
        std::vector<pollfd> entries;
        std::vector<quint64> tickets;
        entries.reserve(size_t(m_waiting.size()));
        tickets.reserve(size_t(m_waiting.size()));
        for (auto it = m_waiting.cbegin(); it != m_waiting.cend(); ++it) {
            entries.push_back(pollfd{int(it->socket->socketDescriptor()), POLLRDHUP, 0});
            tickets.push_back(it.key());
        }
        if (entries.empty() || ::poll(entries.data(), entries.size(), 0) <= 0) {
            return;
        }
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) {
                dropWaiting(tickets[i]);
            }
        }
    }

    void dropWaiting(quint64 ticket)
    {
        const auto found = m_waiting.constFind(ticket);
        if (found == m_waiting.constEnd()) {
            return;
        }
        TlsServerSocket *socket = found->socket;
        stopWaiting(ticket);
        disconnect(socket, nullptr, this, nullptr);
        socket->abort();
        socket->deleteLater();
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
    const std::shared_ptr<TlsHandshakeAdmission> m_admission;
    const QPointer<TcpListener> m_listener;
    QThread *const m_listenerThread;
    const TlsHandshakeLimits m_limits;
    QElapsedTimer m_clock;
    // Sockets whose handshake has started and is not over, with their sources.
    QHash<TlsServerSocket *, QByteArray> m_inHandshake;
    // Sockets waiting for their turn by ticket, and their tickets oldest
    // first (entries of sockets that since started or went are skipped).
    QHash<quint64, Waiting> m_waiting;
    std::deque<WaitingSince> m_waitingSince;
    QTimer m_queueSweep;
    // Sockets whose client has sent nothing yet, and their accept times in
    // order (entries of sockets that since spoke or went are skipped).
    QSet<TlsServerSocket *> m_silent;
    std::deque<Silent> m_silentSince;
    QTimer m_silentSweep;
};

TlsHandshakeThread::TlsHandshakeThread(std::shared_ptr<const TlsServerContext> context,
                                       std::shared_ptr<TlsHandshakeAdmission> admission, TcpListener *listener,
                                       const TlsHandshakeLimits &limits)
    : m_context(std::move(context))
    , m_admission(std::move(admission))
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
    TlsHandshaker handshaker(m_context, m_admission, m_listener, m_listenerThread, m_limits);
    m_handshaker = &handshaker;
    m_ready.release();
    exec();
    // Descriptors queued after the loop ended still get a socket, which closes
    // them with the handshaker's other children.
    QCoreApplication::sendPostedEvents(&handshaker, QEvent::MetaCall);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace qtaux_network_impl
