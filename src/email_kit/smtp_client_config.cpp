/*
 * Builds and prints SMTP client configurations. Both constructors give a non-null value; the
 * four-argument one uses mode Smtp and refuses unencrypted sessions.
 */
#include "email_kit/smtp_client_config.h"

#include "qtaux/qtaux_core/text/debug_string_builder.h"

SmtpClientConfig::SmtpClientConfig(int mode, const QString &host, quint16 port, const QString &userName,
                                   const QString &password, bool isUnencryptedConnectionAllowed)
    : m_isNull(false)
    , m_mode(mode)
    , m_host(host)
    , m_port(port)
    , m_userName(userName)
    , m_password(password)
    , m_isUnencryptedConnectionAllowed(isUnencryptedConnectionAllowed)
{
}

SmtpClientConfig::SmtpClientConfig(const QString &host, quint16 port, const QString &userName,
                                   const QString &password)
    : SmtpClientConfig(Smtp, host, port, userName, password, false)
{
}

QString SmtpClientConfig::toString() const
{
    DebugStringBuilder builder(QStringLiteral("SmtpClientConfig"));
    builder.addBool(QStringLiteral("m_isNull"), m_isNull);
    builder.add(QStringLiteral("m_mode"), QString::number(m_mode));
    builder.add(QStringLiteral("m_host"), m_host);
    builder.add(QStringLiteral("m_port"), QString::number(m_port));
    builder.add(QStringLiteral("m_userName"), m_userName);
    // An empty password prints as empty and any other as "<hidden>".
    builder.add(QStringLiteral("m_password"), m_password.isEmpty() ? QString() : QStringLiteral("<hidden>"));
    builder.addBool(QStringLiteral("m_isUnencryptedConnectionAllowed"), m_isUnencryptedConnectionAllowed);
    return builder.toString();
}
