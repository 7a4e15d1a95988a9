/*
 * Stores the server's self-signed CA certificate and private key as PEM bytes, with a null flag
 * meaning none has been made yet. It converts them to and from a two-ByteArray ArgList. Only the
 * two-argument constructor clears the null flag. toByteArray writes empty bytes for the null
 * record, and fromByteArray maps empty input straight back to it.
 */
#include "persistent_data_entities/server_options/self_signed_ssl_certificate_options.h"

#include "qtaux/qtaux_core/serialization/arg_list.h"
#include "qtaux/qtaux_core/serialization/arg_reader.h"
#include "qtaux/qtaux_core/text/debug_string_builder.h"
#include "qtaux/qtaux_core/text/string_util.h"

#include <QtCore/QDebug>

SelfSignedSslCertificateOptions::SelfSignedSslCertificateOptions(const QByteArray &caCertificateInPem,
                                                                 const QByteArray &privateKeyInPem)
    : m_isNull(false)
    , m_caCertificateInPem(caCertificateInPem)
    , m_privateKeyInPem(privateKeyInPem)
{
}

SelfSignedSslCertificateOptions SelfSignedSslCertificateOptions::fromByteArray(const QByteArray &bytes)
{
    // Checked before the reader so that a stored null record loads without a logged error.
    if (bytes.isEmpty()) {
        return SelfSignedSslCertificateOptions();
    }
    ArgReader reader(bytes);
    const QByteArray caCertificateInPem = reader.readByteArray();
    const QByteArray privateKeyInPem = reader.readByteArray();
    // Both fields are read before this check, so one check also covers a blob cut short after the
    // certificate.
    if (reader.hasError()) {
        qCritical() << reader.errorText();
        return SelfSignedSslCertificateOptions();
    }
    return SelfSignedSslCertificateOptions(caCertificateInPem, privateKeyInPem);
}

QByteArray SelfSignedSslCertificateOptions::toByteArray() const
{
    if (m_isNull) {
        return QByteArray();
    }
    ArgList args;
    args.appendByteArray(m_caCertificateInPem);
    args.appendByteArray(m_privateKeyInPem);
    return args.toByteArray();
}

QString SelfSignedSslCertificateOptions::toString() const
{
    DebugStringBuilder builder(
        StringUtil::shortClassNameFromFullMethodName(QStringLiteral("SelfSignedSslCertificateOptions::toString")));
    builder.addBool(QStringLiteral("m_isNull"), m_isNull);
    builder.add(QStringLiteral("m_caCertificateInPem.size()"), QString::number(m_caCertificateInPem.size()));
    builder.add(QStringLiteral("m_privateKeyInPem.size()"), QString::number(m_privateKeyInPem.size()));
    return builder.toString();
}
