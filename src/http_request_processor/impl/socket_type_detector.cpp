#include "http_request_processor/impl/socket_type_detector.h"

#include <QtCore/QDebug>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtNetwork/QTcpSocket>

namespace http_request_processor_impl {

namespace {

// Lives as a child of the socket while the socket is undecided, so the watch
// ends with the socket, whichever goes first. Once the socket is decided or
// closed, it is finished: queued tests that were already on their way do
// nothing, and it is deleted later.
class SocketTypeDetectorWatch : public QObject
{
public:
    explicit SocketTypeDetectorWatch(QTcpSocket *socket)
        : QObject(socket)
        , m_timer(new QTimer(this))
    {
        m_timer->setSingleShot(true);
    }

    QTimer *timer() const { return m_timer; }
    bool isFinished() const { return m_isFinished; }

    void finish()
    {
        m_isFinished = true;
        m_timer->stop();
        if (QObject *socket = parent()) {
            QObject::disconnect(socket, nullptr, this, nullptr);
        }
        deleteLater();
    }

private:
    QTimer *m_timer;
    bool m_isFinished = false;
};

} // namespace

SocketTypeDetector::SocketTypeDetector(const QString &eventsPath, QObject *parent)
    : QObject(parent)
    , m_eventsPath(eventsPath)
    , m_prefix(QByteArrayLiteral("GET ") + eventsPath.toUtf8() + ' ')
{
}

void SocketTypeDetector::detect(QTcpSocket *socket)
{
    if (!socket) {
        return;
    }
    // Web answers leave as they are written, not after the client
    // acknowledges the previous segment.
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    auto *watch = new SocketTypeDetectorWatch(socket);
    const QPointer<QTcpSocket> guarded(socket);

    auto test = [this, watch, guarded] {
        if (!guarded || watch->isFinished()) {
            return;
        }
        const Decision decision = decide(guarded);
        if (decision == Decision::Undecided) {
            return;
        }
        watch->finish();
        if (decision == Decision::WebSocket) {
            emit newWebSocketConnection(guarded);
        } else {
            emit newTcpSocketConnection(guarded);
        }
    };
    auto giveUp = [watch, guarded] {
        if (!guarded || watch->isFinished()) {
            return;
        }
        watch->finish();
        guarded->abort();
        guarded->deleteLater();
    };

    connect(socket, &QIODevice::readyRead, watch, test, Qt::QueuedConnection);
    // A peer that closes before the decision: its last bytes are tested first
    // (their readyRead came earlier), then the socket is dropped.
    connect(socket, &QAbstractSocket::disconnected, watch, giveUp, Qt::QueuedConnection);
    connect(watch->timer(), &QTimer::timeout, watch, [giveUp] {
        qWarning() << "Closing a connection that sent no request line in time";
        giveUp();
    });
    watch->timer()->start(kUndecidedTimeoutMs);

    if (socket->bytesAvailable() > 0) {
        QMetaObject::invokeMethod(watch, test, Qt::QueuedConnection);
    }
}

SocketTypeDetector::Decision SocketTypeDetector::decide(QTcpSocket *socket) const
{
    const QByteArray waiting = socket->peek(m_prefix.size());
    if (!m_prefix.startsWith(waiting)) {
        return Decision::Http;
    }
    return waiting.size() == m_prefix.size() ? Decision::WebSocket : Decision::Undecided;
}

} // namespace http_request_processor_impl
