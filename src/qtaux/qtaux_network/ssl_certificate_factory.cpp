/*
 * Both factory methods follow the same pattern. They clear the caller's error list and OpenSSL's
 * thread error queue, then run the steps of an SslCertificateWork in order. The first failing step
 * returns a null value, with that step's message and OpenSSL's lines in the list; the final
 * conversion receives the same list.
 */
#include "qtaux/qtaux_network/ssl_certificate_factory.h"

#include "qtaux/qtaux_network/impl/ssl_certificate_work.h"

#include <openssl/err.h>

namespace {
constexpr unsigned int RsaKeyBits = 4096;
// 94,608,000 seconds is 1,095 days of 86,400 seconds each.
constexpr long SelfSignedValiditySeconds = 94608000; // 1,095 days
} // namespace

SslCertificateAndKey SslCertificateFactory::createSelfSigned(QStringList *errors)
{
    if (errors)
        errors->clear();
    // Errors left over from unrelated calls must not be reported as ours.
    ERR_clear_error();

    qtaux_network_impl::SslCertificateWork work;
    if (!work.generateRsaKey(RsaKeyBits)) {
        work.takeErrorLines(errors, QStringLiteral("Cannot generate the RSA key."));
        return SslCertificateAndKey();
    }
    if (!work.createSelfSignedCertificate(SelfSignedValiditySeconds)) {
        work.takeErrorLines(errors, QStringLiteral("Cannot create the self-signed certificate."));
        return SslCertificateAndKey();
    }
    return work.toSslCertificateAndKey(errors);
}

SslCertificateAndKey SslCertificateFactory::createFromPem(const QByteArray &certificatePem,
                                                          const QByteArray &privateKeyPem,
                                                          const QByteArray &passPhrase, QStringList *errors)
{
    if (errors)
        errors->clear();
    // Left-over errors from earlier calls would otherwise show up in this call's error lines.
    ERR_clear_error();

    qtaux_network_impl::SslCertificateWork work;
    if (!work.readCertificatePem(certificatePem)) {
        work.takeErrorLines(errors, QStringLiteral("Cannot read the certificate PEM."));
        return SslCertificateAndKey();
    }
    // The key is read only after the certificate was read successfully.
    if (!work.readPrivateKeyPem(privateKeyPem, passPhrase)) {
        work.takeErrorLines(errors, QStringLiteral("Cannot read the private key PEM."));
        return SslCertificateAndKey();
    }
    return work.toSslCertificateAndKey(errors);
}
