/*
 * Holds the outgoing mail server settings as a value and converts it to and from the ArgList byte
 * form. fromByteArray and toByteArray handle the same eight elements in the same order; the port
 * is the only UInt16 and the last two are Bools. Reordering either side alone makes the stored
 * bytes read into the wrong fields or fail. m_isNull is not written, so every successfully read
 * record is a value record.
 */
#include "persistent_data_entities/server_options/smtp_server_options.h"

#include "qtaux/qtaux_core/serialization/arg_list.h"
#include "qtaux/qtaux_core/serialization/arg_reader.h"
#include "qtaux/qtaux_core/text/debug_string_builder.h"
#include "qtaux/qtaux_core/text/string_util.h"

#include <QtCore/QDebug>

// Clears m_isNull for any arguments, including an empty host and port 0, so only the default
// constructor gives the null record.
SmtpServerOptions::SmtpServerOptions(const QString &smtpServerHost, quint16 smtpServerPort,
                                     const QString &userName, const QString &password,
                                     const QString &senderEmail, const QString &senderDisplayName,
                                     bool useSmtpsProtocol, bool isUnencryptedSmtpConnectionAllowed)
    : m_isNull(false)
    , m_smtpServerHost(smtpServerHost)
    , m_smtpServerPort(smtpServerPort)
    , m_userName(userName)
    , m_password(password)
    , m_senderEmail(senderEmail)
    , m_senderDisplayName(senderDisplayName)
    , m_useSmtpsProtocol(useSmtpsProtocol)
    , m_isUnencryptedSmtpConnectionAllowed(isUnencryptedSmtpConnectionAllowed)
{
}

const SmtpServerOptions &SmtpServerOptions::defaultOptions()
{
    // Port 587 is the only non-empty member, which makes this differ from the null record in both
    // the port and isNull. The null record has port 0.
    static const SmtpServerOptions options(QString(), 587, QString(), QString(), QString(), QString(), false,
                                           false);
    return options;
}

SmtpServerOptions SmtpServerOptions::fromByteArray(const QByteArray &bytes)
{
    ArgReader reader(bytes);
    const QString smtpServerHost = reader.readString();
    // The element is read as UInt16, so the stored port is held to 0 through 65535 by its type.
    const quint16 smtpServerPort = reader.readUInt16();
    const QString userName = reader.readString();
    const QString password = reader.readString();
    const QString senderEmail = reader.readString();
    const QString senderDisplayName = reader.readString();
    const bool useSmtpsProtocol = reader.readBool();
    const bool isUnencryptedSmtpConnectionAllowed = reader.readBool();
    // The error is checked once, after all eight reads, so a failure at any element, even the last
    // Bool, discards the host, port and every other value read so far.
    if (reader.hasError()) {
        qCritical() << reader.errorText();
        // Gives the null record, whose port is 0, not the default 587, so callers can spot
        // unreadable bytes through isNull.
        return SmtpServerOptions();
    }
    return SmtpServerOptions(smtpServerHost, smtpServerPort, userName, password, senderEmail, senderDisplayName,
                             useSmtpsProtocol, isUnencryptedSmtpConnectionAllowed);
}

QByteArray SmtpServerOptions::toByteArray() const
{
    ArgList args;
    args.appendString(m_smtpServerHost);
    // Must stay appendUInt16 to match readUInt16 in fromByteArray.
    args.appendUInt16(m_smtpServerPort);
    args.appendString(m_userName);
    args.appendString(m_password);
    args.appendString(m_senderEmail);
    args.appendString(m_senderDisplayName);
    args.appendBool(m_useSmtpsProtocol);
    args.appendBool(m_isUnencryptedSmtpConnectionAllowed);
    return args.toByteArray();
}

QString SmtpServerOptions::toString() const
{
    DebugStringBuilder builder(
        StringUtil::shortClassNameFromFullMethodName(QStringLiteral("SmtpServerOptions::toString")));
    builder.addBool(QStringLiteral("m_isNull"), m_isNull);
    builder.add(QStringLiteral("m_smtpServerHost"), m_smtpServerHost);
    // The number is formatted in decimal, so port 587 prints as "587".
    builder.add(QStringLiteral("m_smtpServerPort"), QString::number(m_smtpServerPort));
    builder.add(QStringLiteral("m_userName"), m_userName);
    // The user name is printed in full; only the password is reduced to its length.
    builder.add(QStringLiteral("m_password.size()"), QString::number(m_password.size()));
    builder.add(QStringLiteral("m_senderEmail"), m_senderEmail);
    builder.add(QStringLiteral("m_senderDisplayName"), m_senderDisplayName);
    builder.addBool(QStringLiteral("m_useSmtpsProtocol"), m_useSmtpsProtocol);
    builder.addBool(QStringLiteral("m_isUnencryptedSmtpConnectionAllowed"), m_isUnencryptedSmtpConnectionAllowed);
    return builder.toString();
}
