#include "qtaux/qtaux_network/src/impl/tls_handshake_thread.h"

#include "qtaux/qtaux_core/src/event_dispatcher/epoll_event_dispatcher.h"
#include "qtaux/qtaux_network/src/ssl_socket_logger.h"
#include "qtaux/qtaux_network/src/tcp_listener.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QTimer>
#include <QtNetwork/QSslSocket>

namespace qtaux_network_impl {

// Lives on its TlsHandshakeThread; the sockets in their handshake are its
// children until they are handed over.
class TlsHandshaker : public QObject
{
public:
    TlsHandshaker(const QSslCertificate &certificate, const QSslKey &key, QPointer<TcpListener> listener,
                  QThread *listenerThread, int handshakeTimeoutMs)
        : m_certificate(certificate)
        , m_key(key)
        , m_listener(listener)
        , m_listenerThread(listenerThread)
        , m_handshakeTimeoutMs(handshakeTimeoutMs)
    {
    }

    void startHandshake(qintptr socketDescriptor)
    {
        auto *socket = new QSslSocket(this);
        new SslSocketLogger(socket);
        if (!socket->setSocketDescriptor(socketDescriptor, QAbstractSocket::ConnectedState, QIODevice::ReadWrite)) {
            qCritical().noquote() << QStringLiteral("Cannot set socket descriptor: %1.").arg(socketDescriptor);
            delete socket;
            return;
        }
        socket->setPrivateKey(m_key);
        socket->setLocalCertificate(m_certificate);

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
        limit->start(m_handshakeTimeoutMs);
        connect(socket, &QObject::destroyed, limit, &QObject::deleteLater);
        connect(socket, &QSslSocket::encrypted, limit, &QTimer::stop);
        connect(socket, &QSslSocket::encrypted, limit, &QObject::deleteLater);

        // Moved only once the socket has finished the work around its signal:
        // it must not touch its notifiers from a thread it no longer lives on.
        connect(socket, &QSslSocket::encrypted, this, [this, socket] { handOver(socket); }, Qt::QueuedConnection);
        connect(socket, &QAbstractSocket::disconnected, this, [socket] { socket->deleteLater(); });
        connect(socket, &QAbstractSocket::errorOccurred, this, [socket] {
            if (!socket->isEncrypted() && socket->state() != QAbstractSocket::ConnectedState) {
                socket->deleteLater();
            }
        });
        socket->startServerEncryption();
    }

private:
    void handOver(QSslSocket *socket)
    {
        if (socket->state() != QAbstractSocket::ConnectedState) {
            // Gone between its handshake and this turn: its deletion is queued.
            return;
        }
        // The new owner makes its own connections; nothing of ours goes along.
        disconnect(socket, nullptr, this, nullptr);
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

    const QSslCertificate m_certificate;
    const QSslKey m_key;
    const QPointer<TcpListener> m_listener;
    QThread *const m_listenerThread;
    const int m_handshakeTimeoutMs;
};

TlsHandshakeThread::TlsHandshakeThread(const QSslCertificate &certificate, const QSslKey &key, TcpListener *listener,
                                       int handshakeTimeoutMs)
    : m_certificate(certificate)
    , m_key(key)
    , m_listener(listener)
    , m_listenerThread(listener->thread())
    , m_handshakeTimeoutMs(handshakeTimeoutMs)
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
        handshaker, [handshaker, socketDescriptor] { handshaker->startHandshake(socketDescriptor); },
        Qt::QueuedConnection);
}

void TlsHandshakeThread::run()
{
    TlsHandshaker handshaker(m_certificate, m_key, m_listener, m_listenerThread, m_handshakeTimeoutMs);
    m_handshaker = &handshaker;
    m_ready.release();
    exec();
    // Descriptors queued after the loop ended still get a socket, which closes
    // them with the handshaker's other children.
    QCoreApplication::sendPostedEvents(&handshaker, QEvent::MetaCall);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace qtaux_network_impl
