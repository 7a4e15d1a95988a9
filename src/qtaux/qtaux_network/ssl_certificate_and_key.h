#pragma once

#include <QtNetwork/QSslCertificate>
#include <QtNetwork/QSslKey>

// A server certificate with its private key. The default value is null: null
// certificate and null key.
class SslCertificateAndKey
{
public:
    SslCertificateAndKey();
    SslCertificateAndKey(const QSslCertificate &certificate, const QSslKey &key);

    bool isNull() const { return m_isNull; }
    const QSslCertificate &certificate() const { return m_certificate; }
    const QSslKey &key() const { return m_key; }

    bool operator==(const SslCertificateAndKey &other) const;
    bool operator!=(const SslCertificateAndKey &other) const { return !(*this == other); }

private:
    bool m_isNull;
    QSslCertificate m_certificate;
    QSslKey m_key;
};
