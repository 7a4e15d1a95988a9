#pragma once

#include <QtCore/QList>
#include <QtNetwork/QSslError>
#include <QtNetwork/QSslSocket>

class QTimer;

namespace ldap_impl {

// The client's TLS-capable socket. It logs its own connection, encryption and
// errors, accepts any server certificate (directories often run on private
// CAs), and limits name resolution and the TCP connect to 15 s: after that it
// reports QAbstractSocket::SocketTimeoutError through errorOccurred() without
// aborting the attempt. Its handlers are connected in the constructor, before
// anyone else's, so its log lines come first.
class LDAPSocket : public QSslSocket
{
public:
    static constexpr int ConnectTimeoutMs = 15000;

    explicit LDAPSocket(QObject *parent);
    ~LDAPSocket() override;

private:
    void onConnected();
    void onEncrypted();
    void onError(QAbstractSocket::SocketError error);
    void onSSLErrors(const QList<QSslError> &errors);
    void onTimeout();
    void onStateChanged(QAbstractSocket::SocketState state);

    QString peerText() const;

    QTimer *m_timer;
};

} // namespace ldap_impl
