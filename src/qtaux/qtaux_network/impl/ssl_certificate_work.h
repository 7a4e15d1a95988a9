#pragma once

#include "qtaux/qtaux_network/ssl_certificate_and_key.h"

#include <QtCore/QByteArray>
#include <QtCore/QStringList>

typedef struct evp_pkey_st EVP_PKEY;
typedef struct x509_st X509;

namespace qtaux_network_impl {

// One creation of a certificate and key: holds the OpenSSL objects while they
// are made or read and frees them when it ends. Use an object once.
class SslCertificateWork
{
public:
    SslCertificateWork() = default;
    ~SslCertificateWork();
    SslCertificateWork(const SslCertificateWork &) = delete;
    SslCertificateWork &operator=(const SslCertificateWork &) = delete;

    // Each returns false on failure, with the reasons left in OpenSSL's error
    // queue for errorLines().
    [[nodiscard]] bool generateRsaKey(unsigned int bits);
    [[nodiscard]] bool createSelfSignedCertificate(long validitySeconds);
    [[nodiscard]] bool readCertificatePem(const QByteArray &pem);
    [[nodiscard]] bool readPrivateKeyPem(const QByteArray &pem, const QByteArray &passPhrase);

    // The certificate and key in Qt's types; null (with *errors filled) when
    // either is missing or Qt cannot read what OpenSSL wrote.
    SslCertificateAndKey toSslCertificateAndKey(QStringList *errors) const;

    // Takes the whole OpenSSL error queue as text lines into *errors (when
    // given), or fallback when the queue is empty, so a failure always has a
    // reason.
    static void takeErrorLines(QStringList *errors, const QString &fallback);

private:
    X509 *m_certificate = nullptr;
    EVP_PKEY *m_key = nullptr;
};

} // namespace qtaux_network_impl
