/*
 * Builds FCM message objects for text, nudge and call notifications and posts each one, wrapped
 * under a top-level "message" key, to a single send URL with the current FCM bearer token. Texts
 * and nudges carry either an encrypted data entry or, when the session set no key, a generic
 * visible Android notification. Calls always go as data only. Every message asks Android for high
 * priority. Unlike the APNs payload, the encrypted call data includes the caller's name when one
 * is known.
 */
#include "push_notification_sender/impl/fcm_client.h"

#include "push_notification_sender/call_push_notification.h"
#include "push_notification_sender/impl/push_payload_encoding.h"
#include "push_notification_sender/impl/push_token_manager.h"
#include "push_notification_sender/nudge_push_notification.h"
#include "push_notification_sender/text_message_push_notification.h"

#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

namespace push_notification_sender_impl {

namespace {

// The Android section shared by all three kinds, with delivery priority set to high.
QJsonObject highPriority()
{
    return QJsonObject{{QStringLiteral("priority"), QStringLiteral("high")}};
}

// The message of a text or a nudge: the private part encrypted under the
// session's key, or, without a key, a visible notification that tells nothing.
template<typename AlertNotification>
QJsonObject alertMessage(const AlertNotification &notification, const QString &genericBody, const QString &sound,
                         const QString &channelId)
{
    QJsonObject android = highPriority();
    QJsonObject message{{QStringLiteral("token"), notification.m_deviceToken}};
    // With a key, nothing visible is sent: the message carries only data, which the app has to
    // decrypt and show itself.
    if (!notification.m_pushNotificationEncryptionKey.isEmpty()) {
        const QJsonObject hidden{
            {QStringLiteral("serverId"), serverIdText(notification.m_serverId)},
            {QStringLiteral("userId"), idText(notification.m_userId)},
            {QStringLiteral("roomId"), idText(notification.m_roomId)},
            {QStringLiteral("title"), notification.m_title},
            {QStringLiteral("body"), notification.m_body},
            {QStringLiteral("sound"), sound},
            {QStringLiteral("channel_id"), channelId},
        };
        message.insert(QStringLiteral("data"),
                       QJsonObject{{QStringLiteral("kestro.message"),
                                    encryptPushPayload(hidden, notification.m_pushNotificationEncryptionKey)}});
    } else {
        // A fixed title and the generic body; channel_id picks the Android notification channel,
        // "nudge" or "default".
        android.insert(QStringLiteral("notification"), QJsonObject{
                                                           {QStringLiteral("title"), QStringLiteral("Kestro")},
                                                           {QStringLiteral("body"), genericBody},
                                                           {QStringLiteral("sound"), sound},
                                                           {QStringLiteral("channel_id"), channelId},
                                                       });
    }
    // Inserted after the branch, so a visible notification, when there is one, sits inside the
    // android section.
    message.insert(QStringLiteral("android"), android);
    return message;
}

} // namespace

FcmClient::FcmClient(PushTokenManager *pushTokenManager, const QString &sendUrl, QObject *parent)
    : PushServiceClient(pushTokenManager, parent)
    , m_sendUrl(sendUrl)
{
}

FcmClient::~FcmClient() = default;

QJsonObject FcmClient::message(const TextMessagePushNotification &notification)
{
    return alertMessage(notification, QStringLiteral("You have a new message"), QStringLiteral("default"),
                        QStringLiteral("default"));
}

QJsonObject FcmClient::message(const NudgePushNotification &notification)
{
    return alertMessage(notification, QStringLiteral("Someone is calling you"), QStringLiteral("nudge.wav"),
                        QStringLiteral("nudge"));
}

QJsonObject FcmClient::message(const CallPushNotification &notification)
{
    QJsonObject data;
    if (!notification.m_pushNotificationEncryptionKey.isEmpty()) {
        QJsonObject hidden = callIds(notification);
        // Added only when the name is known; an empty name is left out rather than sent as an
        // empty field.
        if (!notification.m_callerUserName.isEmpty())
            hidden.insert(QStringLiteral("callerUserName"), notification.m_callerUserName);
        data.insert(QStringLiteral("kestro.call"),
                    encryptPushPayload(hidden, notification.m_pushNotificationEncryptionKey));
    } else {
        // Without a key, the call fields from callKitFields are sent in clear as the data map.
        data = callKitFields(notification);
    }
    // Neither branch adds a visible notification part, so every call push reaches the app as data.
    return QJsonObject{
        {QStringLiteral("token"), notification.m_deviceToken},
        {QStringLiteral("android"), highPriority()},
        {QStringLiteral("data"), data},
    };
}

void FcmClient::send(const TextMessagePushNotification &notification)
{
    // Each send wraps the built message under a top-level "message" key before posting it.
    sendRequest(QJsonObject{{QStringLiteral("message"), message(notification)}});
}

void FcmClient::send(const NudgePushNotification &notification)
{
    sendRequest(QJsonObject{{QStringLiteral("message"), message(notification)}});
}

void FcmClient::send(const CallPushNotification &notification)
{
    sendRequest(QJsonObject{{QStringLiteral("message"), message(notification)}});
}

void FcmClient::sendRequest(const QJsonObject &requestObject)
{
    QNetworkRequest request(m_sendUrl);
    request.setRawHeader("Content-Type", "application/json; UTF-8");
    // The token is read for each request, so whatever token the manager holds at send time is
    // used.
    request.setRawHeader("Authorization", "Bearer " + pushTokenManager()->fcmAccessToken());
    post(request, requestObject);
}

QString FcmClient::failureText(QNetworkReply *reply, const QString &errorText) const
{
    // The reply body is appended because it carries FCM's error details.
    return QStringLiteral("Cannot send push notification to Android device: %1; %2")
        .arg(errorText, QString::fromUtf8(reply->readAll()));
}

} // namespace push_notification_sender_impl
