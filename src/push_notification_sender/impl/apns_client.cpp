/*
 * Builds APNs request bodies for text, nudge and call notifications and posts them through
 * PushServiceClient's post. Texts and nudges go as alert pushes to the configured topic, and calls
 * go as voip pushes to that topic with ".voip" appended. Each send picks the production or sandbox
 * base URL by the record's certificate flag and reads the APNs token from the token manager at
 * send time. The payload builders are static, so they can be called without a client.
 */
#include "push_notification_sender/impl/apns_client.h"

#include "push_notification_sender/call_push_notification.h"
#include "push_notification_sender/impl/push_payload_encoding.h"
#include "push_notification_sender/impl/push_token_manager.h"
#include "push_notification_sender/nudge_push_notification.h"
#include "push_notification_sender/text_message_push_notification.h"

#include <QtCore/QDebug>
#include <QtCore/QMetaEnum>
#include <QtCore/QUuid>
#include <QtNetwork/QHttp2Configuration>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

namespace push_notification_sender_impl {

namespace {

// The visible aps dictionary: a fixed title, the given generic body, a sound and a category. A
// mutable-content of 1 lets a notification service extension on the device change the notification
// before it is shown.
QJsonObject apsObject(const QString &alertBody, const QString &sound, const QString &category)
{
    return QJsonObject{
        {QStringLiteral("alert"),
         QJsonObject{{QStringLiteral("title"), QStringLiteral("Kestro")}, {QStringLiteral("body"), alertBody}}},
        {QStringLiteral("sound"), sound},
        {QStringLiteral("mutable-content"), 1},
        {QStringLiteral("category"), category},
    };
}

// The payload of a text or a nudge: the visible aps part, and the private
// part encrypted under the session's key when it set one.
template<typename AlertNotification>
QJsonObject alertPayload(const QJsonObject &aps, const QString &sound, const AlertNotification &notification)
{
    // Without a key only aps is sent, so the real title and body never leave the server in clear.
    QJsonObject result{{QStringLiteral("aps"), aps}};
    if (!notification.m_pushNotificationEncryptionKey.isEmpty()) {
        // The real title and body travel only here; the aps part carries the generic text.
        const QJsonObject hidden{
            {QStringLiteral("title"), notification.m_title},
            {QStringLiteral("body"), notification.m_body},
            {QStringLiteral("sound"), sound},
            {QStringLiteral("userId"), idText(notification.m_userId)},
            {QStringLiteral("roomId"), idText(notification.m_roomId)},
            {QStringLiteral("serverId"), serverIdText(notification.m_serverId)},
        };
        result.insert(QStringLiteral("kestro.message"),
                      encryptPushPayload(hidden, notification.m_pushNotificationEncryptionKey));
    }
    return result;
}

} // namespace

// For a topic "x.app", voip pushes are sent to "x.app.voip", the topic APNs expects for VoIP
// pushes.
ApnsClient::ApnsClient(PushTokenManager *pushTokenManager, const QString &productionBaseUrl,
                       const QString &sandboxBaseUrl, const QString &topic, QObject *parent)
    : PushServiceClient(pushTokenManager, parent)
    , m_productionBaseUrl(productionBaseUrl)
    , m_sandboxBaseUrl(sandboxBaseUrl)
    , m_topic(topic)
    , m_voipTopic(topic + QStringLiteral(".voip"))
{
}

ApnsClient::~ApnsClient() = default;

QJsonObject ApnsClient::payload(const TextMessagePushNotification &notification)
{
    QJsonObject aps = apsObject(QStringLiteral("You have a new message"), QStringLiteral("default"),
                                QStringLiteral("message"));
    // The badge count is in the visible aps part, so it is shown with or without a key.
    aps.insert(QStringLiteral("badge"), notification.m_badge);
    return alertPayload(aps, QStringLiteral("default"), notification);
}

QJsonObject ApnsClient::payload(const NudgePushNotification &notification)
{
    return alertPayload(apsObject(QStringLiteral("Someone is calling you"), QStringLiteral("nudge.wav"),
                                  QStringLiteral("nudge")),
                        QStringLiteral("nudge.wav"), notification);
}

QJsonObject ApnsClient::payload(const CallPushNotification &notification)
{
    // With a key, the payload holds only the encrypted ids under kestro.call and has no aps part.
    if (!notification.m_pushNotificationEncryptionKey.isEmpty()) {
        // The encrypted form never carries the caller's name.
        return QJsonObject{{QStringLiteral("kestro.call"),
                            encryptPushPayload(callIds(notification), notification.m_pushNotificationEncryptionKey)}};
    }
    // Without a key, the fields from callKitFields form the whole payload.
    return callKitFields(notification);
}

void ApnsClient::send(const TextMessagePushNotification &notification)
{
    qDebug() << "Sending push notification for iOS device...";
    sendRequest(QStringLiteral("alert"), m_topic, notification.m_deviceToken, payload(notification),
                notification.m_isClientSignedByProductionCertificate);
}

void ApnsClient::send(const NudgePushNotification &notification)
{
    qDebug() << "Sending nudge push notification for iOS device...";
    sendRequest(QStringLiteral("alert"), m_topic, notification.m_deviceToken, payload(notification),
                notification.m_isClientSignedByProductionCertificate);
}

void ApnsClient::send(const CallPushNotification &notification)
{
    sendRequest(QStringLiteral("voip"), m_voipTopic, notification.m_deviceToken, payload(notification),
                notification.m_isClientSignedByProductionCertificate);
}

void ApnsClient::sendRequest(const QString &pushType, const QString &topic, const QString &deviceToken,
                             const QJsonObject &payload, bool isProduction)
{
    // The record's certificate flag picks the host: apps signed with the production certificate
    // are pushed through the production base URL, and all others through the sandbox one.
    const QString &baseUrl = isProduction ? m_productionBaseUrl : m_sandboxBaseUrl;
    QNetworkRequest request(QUrl(baseUrl + QStringLiteral("/3/device/") + deviceToken));
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, true);
    request.setHttp2Configuration(QHttp2Configuration());
    request.setRawHeader("Content-Type", "application/json");
    // The token is fetched for each request, so whatever token the manager holds at that moment is
    // used.
    request.setRawHeader("authorization", "bearer " + pushTokenManager()->apnsAccessToken());
    // A new UUID for each request, written without braces, serves as the apns-id.
    request.setRawHeader("apns-id", QUuid::createUuid().toByteArray(QUuid::WithoutBraces));
    request.setRawHeader("apns-push-type", pushType.toUtf8());
    // An expiration of 0 asks APNs to attempt delivery once and not to store the notification;
    // priority 10 asks for immediate delivery.
    request.setRawHeader("apns-expiration", "0");
    request.setRawHeader("apns-priority", "10");
    request.setRawHeader("apns-topic", topic.toUtf8());
    post(request, payload, deviceToken);
}

QString ApnsClient::failureText(QNetworkReply *reply, const QString &errorText) const
{
    // valueToKey gives null for a code outside the enumeration, and the number is printed instead.
    // The reply body is appended because APNs puts the reason for a rejection there.
    const char *errorName = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(reply->error());
    return QStringLiteral("Unable to send push notification to iOS device. %1 ( %2 )\n%3")
        .arg(errorText, errorName ? QString::fromLatin1(errorName) : QString::number(reply->error()),
             QString::fromUtf8(reply->readAll()));
}

} // namespace push_notification_sender_impl
