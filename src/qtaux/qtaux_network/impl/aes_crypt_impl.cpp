/*
 * Wraps one OpenSSL AES-256-CTR context. The constructor picks the cipher once. Each cipherData
 * call then re-keys the context with the given key and either a new random IV (encrypt) or the IV
 * taken from the input's first 16 bytes (decrypt), runs update and final into a scratch buffer,
 * and trims the buffer to the bytes written. Errors are logged with the earliest OpenSSL reason
 * and leave the output untouched.
 */
#include "qtaux/qtaux_network/impl/aes_crypt_impl.h"

#include "qtaux/qtaux_network/impl/openssl_default_provider.h"

#include <QtCore/QDebug>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <climits>

namespace qtaux_network_impl {

namespace {
// Room the cipher may add beyond the input: one block for finishing plus slack.
constexpr int ExtraOutputLength = 32;
} // namespace

AesCryptImpl::AesCryptImpl()
{
    ensureOpenSslDefaultProviderLoaded();
    m_ctx = EVP_CIPHER_CTX_new();
    if (!m_ctx) {
        printError("Failed to create cipher context.");
        return;
    }
    // Only the cipher is fixed here. Later calls pass nullptr for it, so the context keeps
    // AES-256-CTR and just takes a new key and IV.
    if (EVP_CipherInit_ex(m_ctx, EVP_aes_256_ctr(), nullptr, nullptr, nullptr, 0) != 1)
        printError("Failed to init cipher context.");
}

AesCryptImpl::~AesCryptImpl()
{
    EVP_CIPHER_CTX_free(m_ctx);
}

void AesCryptImpl::cipherData(const QByteArray &data, const QByteArray &key, QByteArray *out, int encrypt)
{
    if (!m_ctx) {
        qCritical() << "m_ctx == nullptr";
        return;
    }
    // All checks come before any buffer is allocated or any random bytes are drawn.
    if (key.size() != KeyLength) {
        qCritical() << "Invalid crypt key size.";
        return;
    }
    if (data.isEmpty() || (!encrypt && data.size() < IvLength)) {
        qCritical() << "Insufficient input data";
        return;
    }
    // The cipher takes an int length; larger input would be cut silently.
    if (data.size() > INT_MAX - IvLength - ExtraOutputLength) {
        qCritical() << "Input data too large";
        return;
    }

    // For example, encrypting 10 bytes gives a buffer of 10 + 16 + 32 = 58 bytes, trimmed at the
    // end to 16 + 10 = 26.
    QByteArray buffer(data.size() + IvLength + ExtraOutputLength, Qt::Uninitialized);
    auto *bufferBytes = reinterpret_cast<unsigned char *>(buffer.data());
    const unsigned char *iv = nullptr;
    const unsigned char *input = nullptr;
    int inputLength = 0;
    unsigned char *output = nullptr;
    if (encrypt) {
        // The IV is drawn straight into the front of the buffer, so the result is already laid out
        // as IV followed by ciphertext.
        if (RAND_bytes(bufferBytes, IvLength) != 1) {
            printError("Failed to generate IV");
            return;
        }
        iv = bufferBytes;
        input = reinterpret_cast<const unsigned char *>(data.constData());
        inputLength = int(data.size());
        output = bufferBytes + IvLength;
    } else {
        iv = reinterpret_cast<const unsigned char *>(data.constData());
        input = iv + IvLength;
        // Decrypting those 26 bytes gives inputLength 10 and a 10-byte plaintext. A 16-byte input
        // gives 0 and an empty result.
        inputLength = int(data.size()) - IvLength;
        output = bufferBytes;
    }

    const auto *keyBytes = reinterpret_cast<const unsigned char *>(key.constData());
    // The last argument picks the direction: 1 encrypts, 0 decrypts.
    if (EVP_CipherInit_ex(m_ctx, nullptr, nullptr, keyBytes, iv, encrypt) != 1) {
        printError("Failed to init context with key and IV.");
        return;
    }
    int processedLength = 0;
    if (EVP_CipherUpdate(m_ctx, output, &processedLength, input, inputLength) != 1) {
        printError("Failed to process data.");
        return;
    }
    int finalLength = 0;
    // In counter mode finishing writes no bytes, so finalLength is 0 whether or not padding is
    // enabled.
    if (EVP_CipherFinal_ex(m_ctx, output + processedLength, &finalLength) != 1) {
        printError("Failed to pad data.");
        return;
    }

    // Trims the scratch slack. The IV's 16 bytes are kept only when encrypting.
    buffer.resize((encrypt ? IvLength : 0) + processedLength + finalLength);
    *out = buffer;
}

// Changes the shared context, so the setting holds for every later call on this object.
bool AesCryptImpl::setPaddingEnabled(bool enabled)
{
    if (!m_ctx) {
        qCritical() << "m_ctx == nullptr";
        return false;
    }
    if (EVP_CIPHER_CTX_set_padding(m_ctx, enabled ? 1 : 0) != 1) {
        printError("Failed to set padding mode.");
        return false;
    }
    return true;
}

QByteArray AesCryptImpl::generateKey()
{
    QByteArray key(KeyLength, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(key.data()), KeyLength) != 1) {
        printError("Failed to generate crypt key.");
        return QByteArray();
    }
    return key;
}

void AesCryptImpl::printError(const char *message)
{
    // ERR_get_error removes only the earliest entry; any later ones stay queued.
    const unsigned long code = ERR_get_error();
    const char *reason = ERR_reason_error_string(code);
    // An empty queue has no reason text; print what printf would for a null string.
    qCritical("%s: %s (0x%08lx)", message, reason ? reason : "(null)", code);
}

} // namespace qtaux_network_impl
