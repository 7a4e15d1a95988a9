#include "kestro_server_core/src/impl/ssl_key_match.h"

#include <QtNetwork/QSslCertificate>
#include <QtNetwork/QSslKey>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <memory>

namespace ssl_certificate_manager_impl {

bool isPrivateKeyOfCertificate(const QSslCertificate &certificate, const QSslKey &key)
{
    if (certificate.isNull() || key.isNull() || key.type() != QSsl::PrivateKey) {
        return false;
    }
    const QByteArray der = certificate.toDer();
    const auto *derData = reinterpret_cast<const unsigned char *>(der.constData());
    std::unique_ptr<X509, decltype(&X509_free)> x509(d2i_X509(nullptr, &derData, long(der.size())), &X509_free);
    // Unencrypted PEM: the key was read already, toPem() without a pass phrase gives it in clear.
    const QByteArray pem = key.toPem();
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.constData(), int(pem.size())), &BIO_free);
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> privateKey(
        bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr, &EVP_PKEY_free);
    const bool matches = x509 && privateKey && X509_check_private_key(x509.get(), privateKey.get()) == 1;
    // Leave no error behind for the next OpenSSL user of this thread.
    ERR_clear_error();
    return matches;
}

} // namespace ssl_certificate_manager_impl
