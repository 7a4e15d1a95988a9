#pragma once

#include <QtCore/QByteArray>

namespace qtaux_network_impl {
class AesCryptImpl;
}

// AES-256 in counter mode for short byte arrays (UDP media datagrams, push
// payloads). The encrypted form is 16 random IV bytes followed by the
// ciphertext, which is as long as the plaintext; there is no authentication,
// so a wrong key decrypts to wrong bytes without an error.
//
// Not safe for concurrent use: every call resets the one cipher context, so
// each thread keeps its own object. generateKey() may be called from anywhere.
// Every failure is logged at critical level and answered with an empty array
// (or false); the object stays usable.
class AesCrypt
{
public:
    AesCrypt();
    ~AesCrypt();
    AesCrypt(const AesCrypt &) = delete;
    AesCrypt &operator=(const AesCrypt &) = delete;

    // IV followed by the ciphertext of data; key must be 32 bytes and data
    // must not be empty.
    QByteArray encrypt(const QByteArray &data, const QByteArray &key);
    // The plaintext of data (IV followed by ciphertext, at least 16 bytes; an
    // IV alone gives an empty array without an error).
    QByteArray decrypt(const QByteArray &data, const QByteArray &key);
    // 32 random bytes, or an empty array when the random source fails.
    static QByteArray generateKey();
    // Switches the context's block padding; counter mode output is the same
    // either way. True on success.
    [[nodiscard]] bool setPaddingEnabled(bool enabled);

private:
    qtaux_network_impl::AesCryptImpl *m_impl;
};
