#pragma once

#include <QtCore/QString>

// Where and how an SMTP client sends mail. A default-constructed value is
// null and refused by SmtpClient::send.
class SmtpClientConfig
{
public:
    enum Mode : int {
        // Plain TCP; STARTTLS before authentication unless
        // m_isUnencryptedConnectionAllowed is true.
        Smtp = 0,
        // TLS from the first byte.
        Smtps = 1,
    };

    SmtpClientConfig() = default;
    SmtpClientConfig(int mode, const QString &host, quint16 port, const QString &userName, const QString &password,
                     bool isUnencryptedConnectionAllowed);
    // Mode Smtp with encryption required.
    SmtpClientConfig(const QString &host, quint16 port, const QString &userName, const QString &password);

    bool isNull() const { return m_isNull; }
    bool operator==(const SmtpClientConfig &other) const = default;

    // The password is never printed, only whether one is set.
    QString toString() const;

    bool m_isNull = true;
    int m_mode = Smtp;
    // Also the argument of EHLO and the name the server certificate must carry.
    QString m_host;
    quint16 m_port = 0;
    QString m_userName;
    QString m_password;
    bool m_isUnencryptedConnectionAllowed = false;
};
