#include "qtaux/qtaux_network/impl/ssl_certificate_work.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <cstring>
#include <memory>

namespace qtaux_network_impl {

namespace {

struct BioDeleter
{
    void operator()(BIO *bio) const { BIO_free(bio); }
};
using BioPtr = std::unique_ptr<BIO, BioDeleter>;

BioPtr readOnlyMemoryBio(const QByteArray &bytes)
{
    return BioPtr(BIO_new_mem_buf(bytes.constData(), int(bytes.size())));
}

QByteArray memoryBioContents(BIO *bio)
{
    char *data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    return length > 0 ? QByteArray(data, qsizetype(length)) : QByteArray();
}

// Hands OpenSSL the caller's pass phrase. Always given to the PEM readers, so
// OpenSSL never falls back to asking on the console: with no pass phrase (or
// one too long for its buffer) reading an encrypted block fails at once.
int passPhraseCallback(char *buffer, int size, int /*rwflag*/, void *userData)
{
    const auto *passPhrase = static_cast<const QByteArray *>(userData);
    if (!passPhrase || passPhrase->isEmpty() || passPhrase->size() > size)
        return -1;
    std::memcpy(buffer, passPhrase->constData(), size_t(passPhrase->size()));
    return int(passPhrase->size());
}

QSsl::KeyAlgorithm qtKeyAlgorithm(const EVP_PKEY *key)
{
    switch (EVP_PKEY_get_base_id(key)) {
    case EVP_PKEY_RSA:
        return QSsl::Rsa;
    case EVP_PKEY_DSA:
        return QSsl::Dsa;
    case EVP_PKEY_EC:
        return QSsl::Ec;
    case EVP_PKEY_DH:
        return QSsl::Dh;
    default:
        return QSsl::Opaque;
    }
}

} // namespace

SslCertificateWork::~SslCertificateWork()
{
    X509_free(m_certificate);
    EVP_PKEY_free(m_key);
}

bool SslCertificateWork::generateRsaKey(unsigned int bits)
{
    m_key = EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", size_t(bits));
    return m_key != nullptr;
}

bool SslCertificateWork::createSelfSignedCertificate(long validitySeconds)
{
    if (!m_key)
        return false;
    m_certificate = X509_new();
    if (!m_certificate)
        return false;
    // No version is set: a version 1 certificate, which has no extensions.
    if (ASN1_INTEGER_set(X509_get_serialNumber(m_certificate), 1) != 1)
        return false;
    if (!X509_gmtime_adj(X509_getm_notBefore(m_certificate), 0))
        return false;
    if (!X509_gmtime_adj(X509_getm_notAfter(m_certificate), validitySeconds))
        return false;
    if (X509_set_pubkey(m_certificate, m_key) != 1)
        return false;
    if (X509_set_issuer_name(m_certificate, X509_get_subject_name(m_certificate)) != 1)
        return false;
    return X509_sign(m_certificate, m_key, EVP_sha384()) > 0;
}

bool SslCertificateWork::readCertificatePem(const QByteArray &pem)
{
    const BioPtr bio = readOnlyMemoryBio(pem);
    if (!bio)
        return false;
    // A certificate block is never encrypted, but a forged header could say
    // so: the callback keeps that from reaching the console prompt.
    QByteArray noPassPhrase;
    m_certificate = PEM_read_bio_X509(bio.get(), nullptr, passPhraseCallback, &noPassPhrase);
    return m_certificate != nullptr;
}

bool SslCertificateWork::readPrivateKeyPem(const QByteArray &pem, const QByteArray &passPhrase)
{
    const BioPtr bio = readOnlyMemoryBio(pem);
    if (!bio)
        return false;
    QByteArray passPhraseCopy = passPhrase;
    m_key = PEM_read_bio_PrivateKey(bio.get(), nullptr, passPhraseCallback, &passPhraseCopy);
    return m_key != nullptr;
}

SslCertificateAndKey SslCertificateWork::toSslCertificateAndKey(QStringList *errors) const
{
    if (!m_certificate || !m_key) {
        takeErrorLines(errors, QStringLiteral("No certificate or private key to convert."));
        return SslCertificateAndKey();
    }

    const BioPtr certificateBio(BIO_new(BIO_s_mem()));
    const BioPtr keyBio(BIO_new(BIO_s_mem()));
    if (!certificateBio || !keyBio || PEM_write_bio_X509(certificateBio.get(), m_certificate) != 1
        || PEM_write_bio_PrivateKey(keyBio.get(), m_key, nullptr, nullptr, 0, nullptr, nullptr) != 1) {
        takeErrorLines(errors, QStringLiteral("Cannot write the certificate or private key as PEM."));
        return SslCertificateAndKey();
    }

    const QSslCertificate certificate(memoryBioContents(certificateBio.get()), QSsl::Pem);
    const QSslKey key(memoryBioContents(keyBio.get()), qtKeyAlgorithm(m_key), QSsl::Pem, QSsl::PrivateKey,
                      QByteArray());
    // A key type that Qt cannot hold would otherwise come back as a usable
    // looking result with a null key.
    if (certificate.isNull() || key.isNull()) {
        if (errors)
            *errors = QStringList{QStringLiteral("Qt cannot read the certificate or private key (unsupported key type?).")};
        return SslCertificateAndKey();
    }
    return SslCertificateAndKey(certificate, key);
}

void SslCertificateWork::takeErrorLines(QStringList *errors, const QString &fallback)
{
    QStringList lines;
    const BioPtr bio(BIO_new(BIO_s_mem()));
    if (bio) {
        ERR_print_errors(bio.get());
        const QString text = QString::fromUtf8(memoryBioContents(bio.get()));
        for (const QString &line : text.split(QLatin1Char('\n'))) {
            if (!line.isEmpty())
                lines.append(line);
        }
    }
    ERR_clear_error();
    if (lines.isEmpty())
        lines.append(fallback);
    if (errors)
        *errors = lines;
}

} // namespace qtaux_network_impl
