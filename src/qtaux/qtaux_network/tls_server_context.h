#pragma once

#include <memory>

class QSslCertificate;
class QSslKey;

typedef struct ssl_ctx_st SSL_CTX;
typedef struct ssl_st SSL;

// The server side of TLS made once for every connection of a listener: one
// OpenSSL context holding the certificate and its private key. Connections
// take sessions from it (TlsServerSocket), so a new client costs a session,
// not a context of its own, and the key is parsed once. It speaks TLS 1.2
// and 1.3; TLS 1.2 only with ECDHE key exchange and AES-GCM or
// ChaCha20-Poly1305, without compression or renegotiation.
//
// Thread-safe once made: sessions may be created on any thread.
class TlsServerContext
{
public:
    // Null when the pair cannot be used (null, unreadable or not matching):
    // the reason is logged at critical level.
    static std::shared_ptr<const TlsServerContext> create(const QSslCertificate &certificate, const QSslKey &key);
    // True when key is the private key of certificate's public key; false
    // when either is null or they do not belong together. Logs nothing.
    static bool keyFitsCertificate(const QSslCertificate &certificate, const QSslKey &key);

    ~TlsServerContext();
    TlsServerContext(const TlsServerContext &) = delete;
    TlsServerContext &operator=(const TlsServerContext &) = delete;

    // A new server-mode session of this context, or null when OpenSSL has no
    // memory for one. The caller frees it with SSL_free.
    SSL *newSession() const;

private:
    explicit TlsServerContext(SSL_CTX *context);

    SSL_CTX *const m_context;
};
