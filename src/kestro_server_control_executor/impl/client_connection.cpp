/*
 * Keeps a TLS client socket to the control server and frames data with DataFrame in both
 * directions. renewSocket builds a fresh socket for each attempt, wires its signals and starts the
 * handshake timer. Every failure path (socket error, disconnection, handshake timeout, write
 * error) ends in scheduleReconnect, whose timer leads back to renewSocket. Received bytes collect
 * in m_inBuffer until whole frames can be cut from them, and outgoing frames wait in m_outBuffer
 * until the socket takes them. dropSocket clears both buffers, so no partial frame carries over
 * into the next connection.
 */
#include "kestro_server_control_executor/impl/client_connection.h"

#include "qtaux/qtaux_core/serialization/data_frame.h"

#include <QtCore/QDebug>
#include <QtCore/QList>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTimer>
#include <QtNetwork/QSslSocket>

#include <algorithm>

namespace kestro_server_control_executor_impl {

namespace client_connection {

// This is the delay before retrying a partly written out buffer. A retry is queued only while
// bytes remain.
constexpr int kFlushRetryMs = 100;
// An attempt whose handshake has not finished this many ms after renewSocket started it is
// abandoned by onHandshakeTimeout.
constexpr int kHandshakeTimeoutMs = 10000;

// 1 to 5 seconds, each about equally likely.
int nextReconnectDelaySeconds()
{
    const quint64 random = QRandomGenerator::global()->generate();
    // generate() yields 32 bits, so random*5 fits in 64 bits, and the shift by 32 maps it onto
    // 0..4. For example, random = 2^31 gives (5·2^31)>>32 = 2, which is a 3-second delay.
    return 1 + int((random * 5) >> 32);
}

bool isAcceptedSslError(const QSslError &error)
{
    // Only these two error kinds are tolerated.
    return error.error() == QSslError::SelfSignedCertificate || error.error() == QSslError::HostNameMismatch;
}

} // namespace client_connection

ClientConnection::ClientConnection(const HostPort &serverHostPort, QObject *parent)
    : QObject(parent)
    , m_serverHostPort(serverHostPort)
    , m_reconnectTimer(new QTimer(this))
    , m_handshakeTimer(new QTimer(this))
{
    m_reconnectTimer->setSingleShot(true);
    // When the timer fires, the socket is rebuilt from scratch, and the old one is dropped first.
    connect(m_reconnectTimer, &QTimer::timeout, this, &ClientConnection::renewSocket);
    m_handshakeTimer->setSingleShot(true);
    m_handshakeTimer->setInterval(client_connection::kHandshakeTimeoutMs);
    connect(m_handshakeTimer, &QTimer::timeout, this, &ClientConnection::onHandshakeTimeout);
}

void ClientConnection::start()
{
    renewSocket();
}

void ClientConnection::stop()
{
    m_reconnectTimer->stop();
    dropSocket();
}

void ClientConnection::renewSocket()
{
    m_reconnectTimer->stop();
    // A frame left half-written for the old connection would corrupt the
    // stream of the new one.
    dropSocket();

    if (!m_serverHostPort.isValid()) {
        qCritical().noquote() << "Wrong params provided: m_serverHostPort=" + m_serverHostPort.toString();
        return;
    }

    m_socket = new QSslSocket(this);
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(m_socket, &QSslSocket::encrypted, this, &ClientConnection::onSocketEncrypted);
    connect(m_socket, &QSslSocket::sslErrors, this, &ClientConnection::onSocketSslErrors);
    connect(m_socket, &QSslSocket::connected, this, &ClientConnection::onSocketConnected);
    connect(m_socket, &QSslSocket::disconnected, this, &ClientConnection::onSocketDisconnected);
    connect(m_socket, &QSslSocket::errorOccurred, this, &ClientConnection::onSocketError);
    connect(m_socket, &QSslSocket::hostFound, this, &ClientConnection::onSocketHostFound);
    connect(m_socket, &QSslSocket::proxyAuthenticationRequired, this,
            &ClientConnection::onSocketProxyAuthenticationRequired);
    connect(m_socket, &QSslSocket::stateChanged, this, &ClientConnection::onSocketStateChanged);
    connect(m_socket, &QSslSocket::readyRead, this, &ClientConnection::onSocketReadyRead);
    qDebug().noquote() << "Connecting to: " + m_serverHostPort.toHostPortString();
    m_socket->connectToHostEncrypted(m_serverHostPort.host(), m_serverHostPort.port());
    m_handshakeTimer->start();
}

void ClientConnection::dropSocket()
{
    m_handshakeTimer->stop();
    m_inBuffer.clear();
    m_outBuffer.clear();
    if (!m_socket) {
        return;
    }
    // Disconnecting first keeps any late signals of the old socket, such as its disconnection,
    // from reaching this object and scheduling another attempt. deleteLater is used because this
    // may run inside one of that socket's own signal handlers.
    m_socket->disconnect(this);
    m_socket->deleteLater();
    m_socket = nullptr;
}

void ClientConnection::scheduleReconnect()
{
    // The attempt has failed; its handshake is no longer awaited.
    m_handshakeTimer->stop();
    // This guard means an error report followed by the disconnection schedules one attempt, not
    // two.
    if (m_reconnectTimer->isActive()) {
        return;
    }
    const int delaySeconds = client_connection::nextReconnectDelaySeconds();
    qDebug() << "Next connection attempt will occur in ~" << delaySeconds << "seconds.";
    m_reconnectTimer->start(delaySeconds * 1000);
}

void ClientConnection::onSocketEncrypted()
{
    m_handshakeTimer->stop();
}

void ClientConnection::onHandshakeTimeout()
{
    qDebug() << "TLS handshake not done within" << client_connection::kHandshakeTimeoutMs << "ms";
    dropSocket();
    scheduleReconnect();
}

void ClientConnection::onSocketSslErrors(const QList<QSslError> &errors)
{
    // The errors are ignored only when every one reported is an accepted kind. Then
    // ignoreSslErrors() without arguments lets the handshake continue; otherwise it fails and the
    // error path reconnects.
    if (std::all_of(errors.begin(), errors.end(), client_connection::isAcceptedSslError)) {
        m_socket->ignoreSslErrors();
    }
}

void ClientConnection::onSocketConnected()
{
    qDebug().noquote() << "Socket Connected to: " + m_serverHostPort.toHostPortString();
    emit connectedToServer();
}

void ClientConnection::onSocketDisconnected()
{
    qDebug() << "Socket disconnected.";
    emit disconnectedFromServer();
    scheduleReconnect();
}

void ClientConnection::onSocketError(QAbstractSocket::SocketError socketError)
{
    qDebug() << "Socket Error:" << socketError;
    scheduleReconnect();
}

void ClientConnection::onSocketHostFound()
{
    qDebug() << "Host found";
}

void ClientConnection::onSocketProxyAuthenticationRequired(const QNetworkProxy &, QAuthenticator *)
{
    // No credentials are given, so such a proxy fails the connection.
    qDebug() << "Proxy authentication required";
}

void ClientConnection::onSocketStateChanged(QAbstractSocket::SocketState socketState)
{
    qDebug() << "Socket state changed to" << socketState;
}

void ClientConnection::onSocketReadyRead()
{
    if (!m_socket) {
        qCritical() << "m_socket is nullptr";
        return;
    }
    // Bytes are appended before parsing because one readyRead may carry part of a frame or several
    // frames.
    m_inBuffer.append(m_socket->readAll());
    for (;;) {
        // The loop emits one signal per frame that readFrom yields from m_inBuffer, with the
        // default length limit, and stops at the first null frame.
        const DataFrame frame = DataFrame::readFrom(&m_inBuffer, DataFrame::kDefaultMaxDataLength);
        if (frame.isNull()) {
            return;
        }
        emit incomingMessage(frame.data());
        // A receiver may have dropped the socket (and the buffer with it).
        if (!m_socket) {
            return;
        }
    }
}

void ClientConnection::sendToServer(const QByteArray &data)
{
    if (!m_socket) {
        qCritical() << "m_socket is nullptr";
        return;
    }
    // Only the TCP state is checked, so a send made after connectedToServer but before the
    // handshake ends passes this check.
    if (m_socket->state() != QAbstractSocket::ConnectedState) {
        qCritical() << "m_socket is not connected";
        return;
    }
    m_outBuffer.append(DataFrame(data).toByteArray());
    flushOutBuffer();
}

void ClientConnection::flushOutBuffer()
{
    if (!m_socket || m_outBuffer.isEmpty()) {
        return;
    }
    // write may take fewer bytes than offered. Removing exactly that many keeps the frame bytes in
    // order across retries.
    const qint64 written = m_socket->write(m_outBuffer);
    if (written < 0) {
        // Treated like a lost connection: a fresh socket and a clean stream.
        qCritical() << "m_socket write error";
        dropSocket();
        scheduleReconnect();
        return;
    }
    m_outBuffer.remove(0, written);
    if (!m_outBuffer.isEmpty()) {
        // Each call that leaves bytes behind queues its own retry, so several retries may be
        // pending. A surplus one finds the buffer empty and returns.
        QTimer::singleShot(client_connection::kFlushRetryMs, this, &ClientConnection::flushOutBuffer);
    }
}

} // namespace kestro_server_control_executor_impl
