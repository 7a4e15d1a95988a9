#pragma once

#include <QtCore/QByteArray>

typedef struct evp_cipher_ctx_st EVP_CIPHER_CTX;

namespace qtaux_network_impl {

// One AES-256-CTR cipher context, set up once and given a fresh key and IV by
// every call. Without a context (creation failed) every call fails.
class AesCryptImpl
{
public:
    static constexpr int IvLength = 16;
    static constexpr int KeyLength = 32;

    AesCryptImpl();
    ~AesCryptImpl();
    AesCryptImpl(const AesCryptImpl &) = delete;
    AesCryptImpl &operator=(const AesCryptImpl &) = delete;

    // encrypt 1: *out becomes a fresh IV followed by the ciphertext of data.
    // encrypt 0: data is IV followed by ciphertext and *out becomes the
    // plaintext. On failure the reason is logged and *out is left as it was.
    void cipherData(const QByteArray &data, const QByteArray &key, QByteArray *out, int encrypt);
    [[nodiscard]] bool setPaddingEnabled(bool enabled);
    static QByteArray generateKey();

private:
    // Logs message with the reason and code of the earliest queued OpenSSL error.
    static void printError(const char *message);

    EVP_CIPHER_CTX *m_ctx = nullptr;
};

} // namespace qtaux_network_impl
