/*
 * Turns notification fields into the text forms both push clients put in their payloads, and
 * encrypts a payload object under a session key. callIds and callKitFields use the same
 * conversions, so the encrypted and the clear form of a call carry identical id text.
 */
#include "push_notification_sender/impl/push_payload_encoding.h"

#include "push_notification_sender/call_push_notification.h"
#include "qtaux/qtaux_network/aes_crypt.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QUuid>

namespace push_notification_sender_impl {

QString encryptPushPayload(const QJsonObject &payload, const QByteArray &key)
{
    AesCrypt aesCrypt;
    // The compact form keeps the ciphertext short; the binary result is made transportable as
    // Base64, whose alphabet is plain Latin-1.
    const QByteArray encrypted = aesCrypt.encrypt(QJsonDocument(payload).toJson(QJsonDocument::Compact), key);
    return QString::fromLatin1(encrypted.toBase64());
}

QString serverIdText(const QByteArray &serverId)
{
    // For the bytes 0x0a 0xff this gives "0aff"; an empty id gives an empty string.
    return QString::fromLatin1(serverId.toHex());
}

QString callIdText(const QByteArray &callId)
{
    constexpr qsizetype kUuidSize = 16;
    // Only an array of exactly 16 bytes reaches fromRfc4122; any other length takes the null UUID
    // instead.
    const QUuid uuid = callId.size() == kUuidSize ? QUuid::fromRfc4122(callId) : QUuid();
    return uuid.toString(QUuid::WithoutBraces);
}

QString idText(qint64 id)
{
    return QString::number(id);
}

QJsonObject callIds(const CallPushNotification &notification)
{
    return QJsonObject{
        {QStringLiteral("serverId"), serverIdText(notification.m_serverId)},
        {QStringLiteral("callId"), callIdText(notification.m_callId)},
        {QStringLiteral("callerUserId"), idText(notification.m_callerUserId)},
        {QStringLiteral("calleeUserId"), idText(notification.m_calleeUserId)},
        {QStringLiteral("roomId"), idText(notification.m_roomId)},
    };
}

QJsonObject callKitFields(const CallPushNotification &notification)
{
    QJsonObject result{
        {QStringLiteral("callkit.messageType"), QStringLiteral("incoming-call")},
        {QStringLiteral("callkit.serverId"), serverIdText(notification.m_serverId)},
        {QStringLiteral("callkit.callId"), callIdText(notification.m_callId)},
        {QStringLiteral("callkit.callerUserId"), idText(notification.m_callerUserId)},
        {QStringLiteral("callkit.calleeUserId"), idText(notification.m_calleeUserId)},
        {QStringLiteral("callkit.roomId"), idText(notification.m_roomId)},
    };
    // An empty name is left out rather than sent as an empty value, so receivers see the key only
    // when a name exists.
    if (!notification.m_callerUserName.isEmpty())
        result.insert(QStringLiteral("callkit.callerUserName"), notification.m_callerUserName);
    return result;
}

} // namespace push_notification_sender_impl
