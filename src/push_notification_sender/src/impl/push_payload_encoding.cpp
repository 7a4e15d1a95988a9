/*
 * Turns push payloads and ids into the text that the push clients put in requests: compact JSON,
 * AES-encrypted and Base64-encoded, servers as hex, calls as RFC 4122 UUIDs, and other ids in
 * decimal.
 */
#include "push_notification_sender/src/impl/push_payload_encoding.h"

#include "qtaux/qtaux_network/src/aes_crypt.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QUuid>

namespace push_notification_sender_impl {

QString encryptPushPayload(const QJsonObject &payload, const QByteArray &key)
{
    AesCrypt aesCrypt;
    const QByteArray encrypted = aesCrypt.encrypt(QJsonDocument(payload).toJson(QJsonDocument::Compact), key);
    // Base64 output is ASCII, so the Latin-1 conversion loses nothing.
    return QString::fromLatin1(encrypted.toBase64());
}

QString serverIdText(const QByteArray &serverId)
{
    return QString::fromLatin1(serverId.toHex());
}

QString callIdText(const QByteArray &callId)
{
    constexpr qsizetype kUuidSize = 16;
    // Any size other than exactly 16 bytes gives the null UUID instead of failing.
    const QUuid uuid = callId.size() == kUuidSize ? QUuid::fromRfc4122(callId) : QUuid();
    return uuid.toString(QUuid::WithoutBraces);
}

QString idText(qint64 id)
{
    return QString::number(id);
}

} // namespace push_notification_sender_impl
