#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

// The self-signed certificate and key that the server made for itself. There
// are no default options: a server without them has none yet.
//
// Byte form: an ArgList of two ByteArrays, certificate PEM then key PEM. The
// null record writes empty bytes, and empty bytes read back as the null record.
class SelfSignedSslCertificateOptions
{
public:
    // The null record.
    SelfSignedSslCertificateOptions() = default;
    SelfSignedSslCertificateOptions(const QByteArray &caCertificateInPem, const QByteArray &privateKeyInPem);

    // Empty bytes give the null record silently; other bytes that cannot be
    // read log the reader's error at critical level and give the null record.
    [[nodiscard]] static SelfSignedSslCertificateOptions fromByteArray(const QByteArray &bytes);
    QByteArray toByteArray() const;

    // The PEM data is printed as byte counts only.
    QString toString() const;

    bool isNull() const { return m_isNull; }
    const QByteArray &caCertificateInPem() const { return m_caCertificateInPem; }
    const QByteArray &privateKeyInPem() const { return m_privateKeyInPem; }

private:
    bool m_isNull = true;
    QByteArray m_caCertificateInPem;
    QByteArray m_privateKeyInPem;
};
