#pragma once

#include "qtaux/qtaux_core/values/host_port.h"

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtNetwork/QAbstractSocket>
#include <QtNetwork/QAuthenticator>
#include <QtNetwork/QNetworkProxy>
#include <QtNetwork/QSslError>

class QSslSocket;
class QTimer;

namespace kestro_server_control_executor_impl {

// The TLS connection to the control server, framed with DataFrame. It is
// always made from this side and made again 1 to 5 seconds (at random) after
// every failure: a refused or lost connection, a failed handshake or a failed
// write. One failure schedules one attempt, even when the socket reports it
// twice (an error, then the disconnection).
//
// The control server's certificate may be self-signed and may name another
// host; any other certificate error fails the handshake. An attempt whose
// handshake is not done 10 seconds after it began counts as failed, so a
// server that accepts and then stays silent cannot stall the channel.
//
// Nothing is queued while not connected: what is sent then is dropped with a
// critical line. Main thread only.
class ClientConnection : public QObject
{
    Q_OBJECT

public:
    ClientConnection(const HostPort &serverHostPort, QObject *parent);

signals:
    // The TCP connection is up; the handshake may still run (what is sent now
    // goes out once it is done).
    void connectedToServer();
    void disconnectedFromServer();
    // The data of one received frame.
    void incomingMessage(const QByteArray &data);

public slots:
    void start();
    // Drops the socket; no reconnection follows until start().
    void stop();
    // Frames the bytes and writes them when connected; drops them otherwise.
    void sendToServer(const QByteArray &data);

private slots:
    void onSocketEncrypted();
    void onSocketSslErrors(const QList<QSslError> &errors);
    void onSocketConnected();
    void onSocketDisconnected();
    void onSocketError(QAbstractSocket::SocketError socketError);
    void onSocketHostFound();
    void onSocketProxyAuthenticationRequired(const QNetworkProxy &proxy, QAuthenticator *authenticator);
    void onSocketStateChanged(QAbstractSocket::SocketState socketState);
    void onSocketReadyRead();
    // Drops the current socket with both buffers and, for a valid address,
    // starts a new connection attempt.
    void renewSocket();
    void flushOutBuffer();
    void onHandshakeTimeout();

private:
    // Detaches the socket from this object and deletes it later; clears both buffers.
    void dropSocket();
    void scheduleReconnect();

    HostPort m_serverHostPort;
    // A child of this object, or null.
    QSslSocket *m_socket = nullptr;
    QByteArray m_inBuffer;
    QByteArray m_outBuffer;
    // Single-shot; active while a reconnection is scheduled.
    QTimer *m_reconnectTimer;
    // Single-shot; active from an attempt's start until its handshake is done.
    QTimer *m_handshakeTimer;
};

} // namespace kestro_server_control_executor_impl
