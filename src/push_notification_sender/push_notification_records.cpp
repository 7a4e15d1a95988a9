/*
 * Defines the constructors, copy constructors and destructors of the three push records (text
 * message, call and nudge) out of line. Each constructor copies its arguments into the same-named
 * public fields in declaration order, with no checking or conversion. Copying and destruction are
 * member-wise defaults, so a copied record owns its own strings and byte arrays, the encryption
 * key included.
 */
#include "push_notification_sender/call_push_notification.h"
#include "push_notification_sender/nudge_push_notification.h"
#include "push_notification_sender/text_message_push_notification.h"

// Nothing here checks the arguments: an empty device token or key, a zero badge, or the -1 ids of
// a test push are stored as given.
TextMessagePushNotification::TextMessagePushNotification(
    const ClientType &clientType, const QString &title, const QString &body, const QString &deviceToken,
    qint32 badge, const QByteArray &serverId, qint64 userId, qint64 roomId, qint64 textMessageId,
    bool isClientSignedByProductionCertificate, const QByteArray &pushNotificationEncryptionKey)
    : m_clientType(clientType)
    , m_title(title)
    , m_body(body)
    , m_deviceToken(deviceToken)
    , m_badge(badge)
    , m_serverId(serverId)
    , m_userId(userId)
    , m_roomId(roomId)
    , m_textMessageId(textMessageId)
    , m_isClientSignedByProductionCertificate(isClientSignedByProductionCertificate)
    , m_pushNotificationEncryptionKey(pushNotificationEncryptionKey)
{
}

// Member-wise copy; the sender relies on it when it stores a text-message notification to send
// seconds later.
TextMessagePushNotification::TextMessagePushNotification(const TextMessagePushNotification &other) = default;
TextMessagePushNotification::~TextMessagePushNotification() = default;

// The call id and server id are kept as raw bytes; nothing here converts them to text.
CallPushNotification::CallPushNotification(const ClientType &clientType, const QByteArray &callId,
                                           const QByteArray &serverId, const QString &deviceToken,
                                           const QString &callerUserName, qint64 callerUserId,
                                           qint64 calleeUserId, qint64 roomId,
                                           bool isClientSignedByProductionCertificate,
                                           const QByteArray &pushNotificationEncryptionKey)
    : m_clientType(clientType)
    , m_callId(callId)
    , m_serverId(serverId)
    , m_deviceToken(deviceToken)
    , m_callerUserName(callerUserName)
    , m_callerUserId(callerUserId)
    , m_calleeUserId(calleeUserId)
    , m_roomId(roomId)
    , m_isClientSignedByProductionCertificate(isClientSignedByProductionCertificate)
    , m_pushNotificationEncryptionKey(pushNotificationEncryptionKey)
{
}

CallPushNotification::CallPushNotification(const CallPushNotification &other) = default;
CallPushNotification::~CallPushNotification() = default;

// Same shape as the text-message record without a badge or a message id. Here m_userId is the
// sender of the nudge, while in the text-message record it is the recipient.
NudgePushNotification::NudgePushNotification(const ClientType &clientType, const QString &title,
                                             const QString &body, const QString &deviceToken,
                                             const QByteArray &serverId, qint64 userId, qint64 roomId,
                                             bool isClientSignedByProductionCertificate,
                                             const QByteArray &pushNotificationEncryptionKey)
    : m_clientType(clientType)
    , m_title(title)
    , m_body(body)
    , m_deviceToken(deviceToken)
    , m_serverId(serverId)
    , m_userId(userId)
    , m_roomId(roomId)
    , m_isClientSignedByProductionCertificate(isClientSignedByProductionCertificate)
    , m_pushNotificationEncryptionKey(pushNotificationEncryptionKey)
{
}

NudgePushNotification::NudgePushNotification(const NudgePushNotification &other) = default;
NudgePushNotification::~NudgePushNotification() = default;
