#include "kestro_server_core/tcp_socket_receiver.h"

#include "kestro_server_core/kestro_server.h"
#include "qtaux/qtaux_core/serialization/data_frame.h"
#include "qtaux/qtaux_core/timers/green_timer.h"
#include "qtaux/qtaux_network/tls_server_socket.h"
#include "tcp_connection/tcp_connection_pool.h"

#include <QtCore/QTimer>
#include <QtNetwork/QTcpSocket>

namespace tcp_socket_receiver_impl {

// Carries a socket to its new owner once the receiver that decided is gone.
class TcpSocketGuider : public QObject
{
public:
    TcpSocketGuider(QTcpSocket *socket, bool isHttp, KestroServer *server)
        : m_socket(socket)
        , m_isHttp(isHttp)
        , m_server(server)
    {
    }

    void handOver()
    {
        if (!m_server) {
            // The server went away in between: nobody can take the socket.
            delete m_socket;
        } else if (m_isHttp) {
            emit m_server->httpRequest(m_socket);
        } else {
            m_server->tcpConnectionPool()->createConnection(m_socket);
        }
        m_socket = nullptr;
        deleteLater();
    }

private:
    QTcpSocket *m_socket;
    bool m_isHttp;
    QPointer<KestroServer> m_server;
};

} // namespace tcp_socket_receiver_impl

TcpSocketReceiver::TcpSocketReceiver(QTcpSocket *socket, KestroServer *server)
    : m_socket(socket)
    , m_server(server)
{
    auto *giveUpTimer = new GreenTimer(this);
    giveUpTimer->setSingleShot(true);
    connect(giveUpTimer, &GreenTimer::timeout, this, &QObject::deleteLater);
    connect(giveUpTimer, &GreenTimer::timeout, giveUpTimer, &QObject::deleteLater);
    giveUpTimer->start(kGiveUpTimeoutMs);

    // A server that goes away takes its undecided sockets with it.
    connect(server, &QObject::destroyed, this, [this] { delete this; });

    connect(m_socket, &QTcpSocket::readyRead, this, &TcpSocketReceiver::checkSocket);
    connect(m_socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);

    auto *recheckTimer = new GreenTimer(this);
    recheckTimer->setInterval(kRecheckIntervalMs);
    connect(recheckTimer, &GreenTimer::timeout, this, &TcpSocketReceiver::checkSocket);
    recheckTimer->start();

    // Bytes decrypted with the handshake's last message are here already and
    // no readyRead will tell of them: look on the next turn.
    auto *firstCheck = new GreenTimer(this);
    firstCheck->setSingleShot(true);
    connect(firstCheck, &GreenTimer::timeout, this, &TcpSocketReceiver::checkSocket);
    connect(firstCheck, &GreenTimer::timeout, firstCheck, &QObject::deleteLater);
    firstCheck->start(0);
}

TcpSocketReceiver::~TcpSocketReceiver()
{
    delete m_socket;
}

bool TcpSocketReceiver::startsWithDataFrame(const QByteArray &bytes)
{
    return bytes.startsWith(dataFrameSignature);
}

bool TcpSocketReceiver::mayStillBeDataFrame(const QByteArray &bytes)
{
    return bytes.size() < dataFrameSignature.size() && dataFrameSignature.startsWith(bytes);
}

void TcpSocketReceiver::checkSocket()
{
    if (!m_socket) {
        return;
    }
    // A TLS socket shows its first bytes without keeping a read buffer for
    // the rest of the connection, as peek() would.
    auto *tlsSocket = qobject_cast<TlsServerSocket *>(m_socket);
    const QByteArray head = tlsSocket ? tlsSocket->peekDecrypted(kPeekSize) : m_socket->peek(kPeekSize);
    // A signature split over several reads (one byte per TLS record) is
    // waited for; the give-up time still bounds the wait.
    if (head.isEmpty() || mayStillBeDataFrame(head)) {
        return;
    }
    auto *guider = new tcp_socket_receiver_impl::TcpSocketGuider(m_socket, !startsWithDataFrame(head), m_server);
    // The socket must not carry our connections to its new owner.
    disconnect(m_socket, nullptr, this, nullptr);
    connect(this, &QObject::destroyed, guider,
            [guider] { QTimer::singleShot(0, guider, [guider] { guider->handOver(); }); });
    m_socket = nullptr;
    deleteLater();
}
