#pragma once

// Reading back what the push clients encrypt: AES-256-CTR with OpenSSL
// itself, so the check does not trust the code under test.

#include <QtCore/QByteArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QString>

#include <openssl/evp.h>

namespace push_payload_check {

// A 32-byte key that is easy to recognise.
inline QByteArray testKey()
{
    QByteArray key;
    for (int i = 0; i < 32; ++i)
        key.append(char(0x40 + i));
    return key;
}

// The plain bytes of a Base64 value of 16 IV bytes and CTR ciphertext; empty
// when the value is too short or OpenSSL fails.
inline QByteArray decryptPushValue(const QString &base64, const QByteArray &key)
{
    const QByteArray bytes = QByteArray::fromBase64(base64.toLatin1());
    if (bytes.size() < 16 || key.size() != 32)
        return QByteArray();
    QByteArray plain(bytes.size() - 16, '\0');
    EVP_CIPHER_CTX *context = EVP_CIPHER_CTX_new();
    int written = 0;
    int finalWritten = 0;
    const bool ok =
        EVP_DecryptInit_ex(context, EVP_aes_256_ctr(), nullptr, reinterpret_cast<const unsigned char *>(key.constData()),
                           reinterpret_cast<const unsigned char *>(bytes.constData()))
            == 1
        && EVP_DecryptUpdate(context, reinterpret_cast<unsigned char *>(plain.data()), &written,
                             reinterpret_cast<const unsigned char *>(bytes.constData()) + 16,
                             static_cast<int>(bytes.size() - 16))
            == 1
        && EVP_DecryptFinal_ex(context, reinterpret_cast<unsigned char *>(plain.data()) + written, &finalWritten) == 1;
    EVP_CIPHER_CTX_free(context);
    return ok ? plain.left(written + finalWritten) : QByteArray();
}

inline QJsonObject jsonObject(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

} // namespace push_payload_check
