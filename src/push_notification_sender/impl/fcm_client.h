#pragma once

#include "push_notification_sender/impl/push_service_client.h"

#include <QtCore/QJsonObject>
#include <QtCore/QUrl>

class CallPushNotification;
class NudgePushNotification;
class TextMessagePushNotification;

namespace push_notification_sender_impl {

// Posts one message per call to the FCM send endpoint, authorised with the
// FCM token held at that moment. With a session key everything private goes
// encrypted in "data"; without one a generic notification (or, for a call,
// the call data in the clear) is sent. Failures are logged once per request;
// nothing is retried or returned. Main thread only.
class FcmClient : public PushServiceClient
{
    Q_OBJECT

public:
    FcmClient(PushTokenManager *pushTokenManager, const QString &sendUrl, QObject *parent);
    ~FcmClient() override;

    void send(const TextMessagePushNotification &notification);
    void send(const NudgePushNotification &notification);
    void send(const CallPushNotification &notification);

    // The "message" objects the sends post, for the three kinds.
    static QJsonObject message(const TextMessagePushNotification &notification);
    static QJsonObject message(const NudgePushNotification &notification);
    static QJsonObject message(const CallPushNotification &notification);

protected:
    QString failureText(QNetworkReply *reply, const QString &errorText) const override;

private:
    void sendRequest(const QJsonObject &requestObject);

    const QUrl m_sendUrl;
};

} // namespace push_notification_sender_impl
