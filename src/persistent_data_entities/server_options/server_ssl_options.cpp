/*
 * Holds the administrator's certificate settings as a value and converts it to and from the
 * ArgList byte form. fromByteArray and toByteArray must read and write the same four elements in
 * the same order, so a change to one needs the same change to the other. m_isNull is not part of
 * the bytes. A record that is written and read back therefore always comes out as a value record,
 * even when it started as the null record.
 */
#include "persistent_data_entities/server_options/server_ssl_options.h"

#include "qtaux/qtaux_core/serialization/arg_list.h"
#include "qtaux/qtaux_core/serialization/arg_reader.h"
#include "qtaux/qtaux_core/text/debug_string_builder.h"
#include "qtaux/qtaux_core/text/string_util.h"

#include <QtCore/QDebug>

// Clears m_isNull whatever the arguments are, so a record built here with all-empty strings is
// still a value record and differs from the default-constructed one.
ServerSslOptions::ServerSslOptions(bool isUseCaCertificateForSsl, const QString &caCertificateInPem,
                                   const QString &caCertificatePrivateKey, const QString &privateKeyPassword)
    : m_isNull(false)
    , m_isUseCaCertificateForSsl(isUseCaCertificateForSsl)
    , m_caCertificateInPem(caCertificateInPem)
    , m_caCertificatePrivateKey(caCertificatePrivateKey)
    , m_privateKeyPassword(privateKeyPassword)
{
}

const ServerSslOptions &ServerSslOptions::defaultOptions()
{
    // A function-local static, built on the first call and kept for the rest of the program, so
    // the returned reference never dangles. Its members equal the null record's; only isNull
    // differs.
    static const ServerSslOptions options(false, QString(), QString(), QString());
    return options;
}

ServerSslOptions ServerSslOptions::fromByteArray(const QByteArray &bytes)
{
    ArgReader reader(bytes);
    const bool isUseCaCertificateForSsl = reader.readBool();
    const QString caCertificateInPem = reader.readString();
    const QString caCertificatePrivateKey = reader.readString();
    const QString privateKeyPassword = reader.readString();
    // The error is checked once, after all four reads, so a failure at any element throws away
    // every value read before it.
    if (reader.hasError()) {
        qCritical() << reader.errorText();
        // Gives the null record rather than defaultOptions, so a caller can tell unreadable bytes
        // from a disabled setting through isNull.
        return ServerSslOptions();
    }
    return ServerSslOptions(isUseCaCertificateForSsl, caCertificateInPem, caCertificatePrivateKey,
                            privateKeyPassword);
}

// Writes no null flag, so the null record and defaultOptions produce identical bytes.
QByteArray ServerSslOptions::toByteArray() const
{
    ArgList args;
    args.appendBool(m_isUseCaCertificateForSsl);
    args.appendString(m_caCertificateInPem);
    args.appendString(m_caCertificatePrivateKey);
    args.appendString(m_privateKeyPassword);
    return args.toByteArray();
}

QString ServerSslOptions::toString() const
{
    DebugStringBuilder builder(
        StringUtil::shortClassNameFromFullMethodName(QStringLiteral("ServerSslOptions::toString")));
    builder.addBool(QStringLiteral("m_isNull"), m_isNull);
    builder.addBool(QStringLiteral("m_isUseCaCertificateForSsl"), m_isUseCaCertificateForSsl);
    // The certificate is printed in full, unlike the key and pass phrase below.
    builder.add(QStringLiteral("m_caCertificateInPem"), m_caCertificateInPem);
    builder.add(QStringLiteral("m_caCertificatePrivateKey.size()"), QString::number(m_caCertificatePrivateKey.size()));
    builder.add(QStringLiteral("m_privateKeyPassword.size()"), QString::number(m_privateKeyPassword.size()));
    return builder.toString();
}
