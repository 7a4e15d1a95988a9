#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

// The SMTP server through which the server sends mail.
//
// Byte form: an ArgList of String host, UInt16 port, String user name, String
// password, String sender e-mail, String sender display name, Bool SMTPS,
// Bool unencrypted connection allowed. The null record writes the same eight
// elements with empty and false members, so it reads back as a value record.
class SmtpServerOptions
{
public:
    // The null record.
    SmtpServerOptions() = default;
    SmtpServerOptions(const QString &smtpServerHost, quint16 smtpServerPort, const QString &userName,
                      const QString &password, const QString &senderEmail, const QString &senderDisplayName,
                      bool useSmtpsProtocol, bool isUnencryptedSmtpConnectionAllowed);

    // Port 587, everything else empty or false; built once, shared by all callers.
    static const SmtpServerOptions &defaultOptions();

    // Bytes that cannot be read log the reader's error at critical level and
    // give the null record.
    [[nodiscard]] static SmtpServerOptions fromByteArray(const QByteArray &bytes);
    QByteArray toByteArray() const;

    // The password is printed as its length only.
    QString toString() const;

    bool isNull() const { return m_isNull; }
    const QString &smtpServerHost() const { return m_smtpServerHost; }
    quint16 smtpServerPort() const { return m_smtpServerPort; }
    const QString &userName() const { return m_userName; }
    const QString &password() const { return m_password; }
    const QString &senderEmail() const { return m_senderEmail; }
    const QString &senderDisplayName() const { return m_senderDisplayName; }
    // TLS from the first byte of the connection.
    bool useSmtpsProtocol() const { return m_useSmtpsProtocol; }
    bool isUnencryptedSmtpConnectionAllowed() const { return m_isUnencryptedSmtpConnectionAllowed; }

private:
    bool m_isNull = true;
    QString m_smtpServerHost;
    quint16 m_smtpServerPort = 0;
    QString m_userName;
    QString m_password;
    QString m_senderEmail;
    QString m_senderDisplayName;
    bool m_useSmtpsProtocol = false;
    bool m_isUnencryptedSmtpConnectionAllowed = false;
};
