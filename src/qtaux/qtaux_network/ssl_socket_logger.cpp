/*
 * Connects one QSslSocket's TLS diagnostic signals to slots that only print what each signal
 * carries at debug level.
 */
#include "qtaux/qtaux_network/ssl_socket_logger.h"

#include <QtCore/QDebug>
#include <QtNetwork/QSslError>
#include <QtNetwork/QSslPreSharedKeyAuthenticator>
#include <QtNetwork/QSslSocket>

SslSocketLogger::SslSocketLogger(QSslSocket *socket)
    : QObject(socket)
{
    // Connected in the constructor, so only signals emitted after the logger is made are printed;
    // no slot calls ignoreSslErrors, so whether the connection goes on is decided by other
    // receivers.
    connect(socket, &QSslSocket::peerVerifyError, this, &SslSocketLogger::onPeerVerifyError);
    connect(socket, &QSslSocket::preSharedKeyAuthenticationRequired, this,
            &SslSocketLogger::onPreSharedKeyAuthenticationRequired);
    connect(socket, &QSslSocket::sslErrors, this, &SslSocketLogger::onSslErrors);
}

void SslSocketLogger::onPeerVerifyError(const QSslError &error)
{
    qDebug() << error;
}

void SslSocketLogger::onPreSharedKeyAuthenticationRequired(QSslPreSharedKeyAuthenticator *authenticator)
{
    // The authenticator is left untouched: no identity or key is set here, so any pre-shared key
    // must come from another receiver of the same signal.
    Q_UNUSED(authenticator);
    qDebug() << "SslSocketLogger::onPreSharedKeyAuthenticationRequired";
}

void SslSocketLogger::onSslErrors(const QList<QSslError> &errors)
{
    // An empty list prints nothing; each error is printed on its own debug line.
    for (const QSslError &error : errors)
        qDebug() << error;
}
