/*
 * Keeps an explicit null flag, and equality compares it too: the default value never equals one
 * built from a null certificate and a null key.
 */
#include "qtaux/qtaux_network/ssl_certificate_and_key.h"

SslCertificateAndKey::SslCertificateAndKey()
    : m_isNull(true)
{
}

SslCertificateAndKey::SslCertificateAndKey(const QSslCertificate &certificate, const QSslKey &key)
    : m_isNull(false)
    , m_certificate(certificate)
    , m_key(key)
{
}

bool SslCertificateAndKey::operator==(const SslCertificateAndKey &other) const
{
    return m_isNull == other.m_isNull && m_certificate == other.m_certificate && m_key == other.m_key;
}
