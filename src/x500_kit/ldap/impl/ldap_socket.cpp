/*
 * Wraps QSslSocket with logging and a connect timeout. The timer runs while the socket is looking
 * up the host or connecting, and stops in any other state. If it fires, the socket reports
 * SocketTimeoutError through its own errorOccurred signal, which onError then logs. SSL errors are
 * logged and then ignored, so the handshake goes on despite them.
 */
#include "x500_kit/ldap/impl/ldap_socket.h"

#include <QtCore/QDebug>
#include <QtCore/QTimer>

namespace ldap_impl {

LDAPSocket::LDAPSocket(QObject *parent)
    : QSslSocket(parent)
    , m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    // Set once here; each start in onStateChanged uses this interval.
    m_timer->setInterval(ConnectTimeoutMs);
    QObject::connect(m_timer, &QTimer::timeout, this, &LDAPSocket::onTimeout);
    QObject::connect(this, &QAbstractSocket::stateChanged, this, &LDAPSocket::onStateChanged);
    QObject::connect(this, &QAbstractSocket::connected, this, &LDAPSocket::onConnected);
    QObject::connect(this, &QSslSocket::encrypted, this, &LDAPSocket::onEncrypted);
    QObject::connect(this, &QAbstractSocket::errorOccurred, this, &LDAPSocket::onError);
    QObject::connect(this, qOverload<const QList<QSslError> &>(&QSslSocket::sslErrors), this,
                     &LDAPSocket::onSSLErrors);
}

LDAPSocket::~LDAPSocket()
{
    // The base class closes the connection in its destructor and signals it;
    // this part of the object is gone by then.
    QObject::disconnect(this, nullptr, this, nullptr);
}

QString LDAPSocket::peerText() const
{
    // Used only to label log lines, as name and port joined by a colon.
    return peerName() + QLatin1Char(':') + QString::number(peerPort());
}

void LDAPSocket::onConnected()
{
    qInfo().noquote() << "Connected to: " + peerText();
}

void LDAPSocket::onEncrypted()
{
    qInfo().noquote() << "Encrypted connection: " + peerText();
}

void LDAPSocket::onError(QAbstractSocket::SocketError)
{
    qCritical().noquote() << "Error " + errorString() + ", connection: " + peerText();
}

void LDAPSocket::onSSLErrors(const QList<QSslError> &errors)
{
    QStringList texts;
    for (const QSslError &error : errors)
        texts.append(error.errorString());
    qWarning().noquote() << "Ignored SSL Errors: " + texts.join(QStringLiteral("; ")) + ", connection: " + peerText();
    // Called while sslErrors is being handled, so the current handshake goes on despite every
    // listed error.
    ignoreSslErrors();
}

void LDAPSocket::onTimeout()
{
    setErrorString(QStringLiteral("The socket operation timed out."));
    // The socket is not aborted here; handlers of errorOccurred decide what to do, and onError
    // logs it like any other error.
    emit errorOccurred(QAbstractSocket::SocketTimeoutError);
}

void LDAPSocket::onStateChanged(QAbstractSocket::SocketState state)
{
    if (state == QAbstractSocket::HostLookupState || state == QAbstractSocket::ConnectingState) {
        // The isActive check stops the step from HostLookupState to ConnectingState from
        // restarting the timer, so both phases share one timeout.
        if (!m_timer->isActive())
            m_timer->start();
    } else if (m_timer->isActive()) {
        m_timer->stop();
    }
}

} // namespace ldap_impl
