#include "qtaux/qtaux_network/tls_server_context.h"

#include "qtaux/qtaux_network/impl/openssl_error_text.h"

#include <QtCore/QByteArray>
#include <QtCore/QDebug>
#include <QtNetwork/QSslCertificate>
#include <QtNetwork/QSslKey>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

namespace {

constexpr char kTls12CipherSuites[] = "ECDHE+AESGCM:ECDHE+CHACHA20:!aNULL";

using X509Pointer = std::unique_ptr<X509, decltype(&X509_free)>;
using PrivateKeyPointer = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

X509Pointer readCertificate(const QSslCertificate &certificate)
{
    const QByteArray der = certificate.toDer();
    const auto *derData = reinterpret_cast<const unsigned char *>(der.constData());
    return X509Pointer(d2i_X509(nullptr, &derData, long(der.size())), &X509_free);
}

PrivateKeyPointer readPrivateKey(const QSslKey &key)
{
    // The key was read already, so its PEM carries no pass phrase.
    const QByteArray pem = key.toPem();
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.constData(), int(pem.size())), &BIO_free);
    return PrivateKeyPointer(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr,
                             &EVP_PKEY_free);
}

QString takeErrorText()
{
    return qtaux_network_impl::takeOpenSslErrorText(QStringLiteral("unknown error"));
}

} // namespace

bool TlsServerContext::keyFitsCertificate(const QSslCertificate &certificate, const QSslKey &key)
{
    if (certificate.isNull() || key.isNull() || key.type() != QSsl::PrivateKey)
        return false;
    const X509Pointer x509 = readCertificate(certificate);
    const PrivateKeyPointer privateKey = readPrivateKey(key);
    const bool fits = x509 && privateKey && X509_check_private_key(x509.get(), privateKey.get()) == 1;
    // Leave no error behind for the next OpenSSL user of this thread.
    ERR_clear_error();
    return fits;
}

std::shared_ptr<const TlsServerContext> TlsServerContext::create(const QSslCertificate &certificate,
                                                                 const QSslKey &key)
{
    if (certificate.isNull() || key.isNull() || key.type() != QSsl::PrivateKey) {
        qCritical().noquote() << "Cannot create the TLS server context: no certificate or private key.";
        return nullptr;
    }
    ERR_clear_error();
    const X509Pointer x509 = readCertificate(certificate);
    const PrivateKeyPointer privateKey = readPrivateKey(key);
    if (!x509 || !privateKey) {
        qCritical().noquote() << "Cannot create the TLS server context: unreadable certificate or key:"
                              << takeErrorText();
        return nullptr;
    }

    std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> context(SSL_CTX_new(TLS_server_method()), &SSL_CTX_free);
    if (!context) {
        qCritical().noquote() << "Cannot create the TLS server context:" << takeErrorText();
        return nullptr;
    }
    SSL_CTX_set_min_proto_version(context.get(), TLS1_2_VERSION);
    // TLS 1.2 only with ephemeral elliptic-curve keys and AEAD ciphers: a
    // recorded connection stays secret should the server's key leak later,
    // and no CBC record layer is offered. TLS 1.3 suites are all of that kind.
    if (SSL_CTX_set_cipher_list(context.get(), kTls12CipherSuites) != 1) {
        qCritical().noquote() << "Cannot create the TLS server context: cipher suites refused:" << takeErrorText();
        return nullptr;
    }
    // Idle connections give their record buffers back; writes never block in
    // the socket glue, so a retried write may come from another buffer.
    SSL_CTX_set_mode(context.get(), SSL_MODE_RELEASE_BUFFERS | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    SSL_CTX_set_options(context.get(), SSL_OP_NO_RENEGOTIATION | SSL_OP_NO_COMPRESSION);
    // Records are read from the system in one call each, not header and body.
    SSL_CTX_set_read_ahead(context.get(), 1);
    // Resumption works through tickets, which keep no state here: a cache
    // would grow with every handshake of a busy server.
    SSL_CTX_set_session_cache_mode(context.get(), SSL_SESS_CACHE_OFF);
    if (SSL_CTX_use_certificate(context.get(), x509.get()) != 1
        || SSL_CTX_use_PrivateKey(context.get(), privateKey.get()) != 1
        || SSL_CTX_check_private_key(context.get()) != 1) {
        qCritical().noquote() << "Cannot create the TLS server context: the private key does not fit the certificate:"
                              << takeErrorText();
        return nullptr;
    }
    ERR_clear_error();
    return std::shared_ptr<const TlsServerContext>(new TlsServerContext(context.release()));
}

TlsServerContext::TlsServerContext(SSL_CTX *context)
    : m_context(context)
{
}

TlsServerContext::~TlsServerContext()
{
    // Sessions hold references of their own: the context outlives them.
    SSL_CTX_free(m_context);
}

SSL *TlsServerContext::newSession() const
{
    SSL *session = SSL_new(m_context);
    if (session)
        SSL_set_accept_state(session);
    return session;
}
