#pragma once

#include "push_notification_sender/impl/push_service_client.h"

#include <QtCore/QJsonObject>

class CallPushNotification;
class NudgePushNotification;
class TextMessagePushNotification;

namespace push_notification_sender_impl {

// Posts one notification per call to APNs over HTTP/2 (production or sandbox
// by the record's flag), authorised with the APNs token held at that moment.
// What the app must keep private travels encrypted when the session set a
// key. Failures are logged once per request; nothing is retried or returned.
// Main thread only.
class ApnsClient : public PushServiceClient
{
    Q_OBJECT

public:
    ApnsClient(PushTokenManager *pushTokenManager, const QString &productionBaseUrl, const QString &sandboxBaseUrl,
               const QString &topic, QObject *parent);
    ~ApnsClient() override;

    void send(const TextMessagePushNotification &notification);
    void send(const NudgePushNotification &notification);
    void send(const CallPushNotification &notification);

    // The bodies the sends post, for the three kinds.
    static QJsonObject payload(const TextMessagePushNotification &notification);
    static QJsonObject payload(const NudgePushNotification &notification);
    static QJsonObject payload(const CallPushNotification &notification);

protected:
    QString failureText(QNetworkReply *reply, const QString &errorText) const override;

private:
    void sendRequest(const QString &pushType, const QString &topic, const QString &deviceToken,
                     const QJsonObject &payload, bool isProduction);

    const QString m_productionBaseUrl;
    const QString m_sandboxBaseUrl;
    const QString m_topic;
    const QString m_voipTopic;
};

} // namespace push_notification_sender_impl
