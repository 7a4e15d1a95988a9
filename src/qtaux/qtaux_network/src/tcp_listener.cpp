#include "qtaux/qtaux_network/src/tcp_listener.h"

#include "qtaux/qtaux_core/src/prime/host_port.h"
#include "qtaux/qtaux_network/src/ssl_socket_logger.h"

#include <QtCore/QDebug>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QSslSocket>

#include <cstdlib>

TcpListener::TcpListener(const HostPort &address, const QSslCertificate &certificate, const QSslKey &key,
                         QObject *parent, ListenFailure onFailure)
    : QTcpServer(parent)
    , m_certificate(certificate)
    , m_key(key)
{
    const QString hostPort = address.toHostPortString();
    qDebug().noquote() << QStringLiteral("Starting listening on %1...").arg(hostPort);

    // Room for thousands of clients reconnecting at once (the kernel caps it
    // at net.core.somaxconn).
    setListenBacklogSize(4096);
    if (listen(QHostAddress(address.host()), address.port())) {
        qDebug().noquote() << QStringLiteral("Successfully bound to %1:%2. Waiting for incoming connections.")
                                  .arg(serverAddress().toString())
                                  .arg(serverPort());
        return;
    }

    qCritical().noquote() << QStringLiteral("Cannot listen on %1. Error from QTcpServer: %2").arg(hostPort, errorString());
    if (onFailure == ListenFailure::ExitProcess)
        std::exit(-1);
}

void TcpListener::incomingConnection(qintptr socketDescriptor)
{
    QTcpSocket *socket = nullptr;
    QSslSocket *sslSocket = nullptr;
    if (m_certificate.isNull()) {
        socket = new QTcpSocket();
    } else {
        sslSocket = new QSslSocket();
        new SslSocketLogger(sslSocket);
        socket = sslSocket;
    }

    if (!socket->setSocketDescriptor(socketDescriptor, QAbstractSocket::ConnectedState, QIODevice::ReadWrite)) {
        qCritical().noquote() << QStringLiteral("Cannot set socket descriptor: %1.").arg(socketDescriptor);
        socket->deleteLater();
        return;
    }

    if (sslSocket) {
        sslSocket->setPrivateKey(m_key);
        sslSocket->setLocalCertificate(m_certificate);
        sslSocket->startServerEncryption();
    }
    emit newConnection(socket);
}
