#pragma once

#include <QtCore/QList>
#include <QtCore/QObject>

class QSslError;
class QSslPreSharedKeyAuthenticator;
class QSslSocket;

// Logs the verification errors and pre-shared-key requests of one TLS socket
// at debug level. It is the socket's child, so it lives and dies with it, and
// it never ignores an error or changes the socket.
class SslSocketLogger : public QObject
{
    Q_OBJECT

public:
    explicit SslSocketLogger(QSslSocket *socket);

    void onPeerVerifyError(const QSslError &error);
    void onPreSharedKeyAuthenticationRequired(QSslPreSharedKeyAuthenticator *authenticator);
    void onSslErrors(const QList<QSslError> &errors);
};
