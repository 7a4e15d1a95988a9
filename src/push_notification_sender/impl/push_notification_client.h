#pragma once

#include <QtCore/QObject>

class CallPushNotification;
class NudgePushNotification;
class PushNotificationEndpoints;
class TextMessagePushNotification;

namespace push_notification_sender_impl {

class ApnsClient;
class FcmClient;
class PushTokenManager;

// Hands each notification to the push service of its client type: Android to
// FCM, iOS to APNs; every other client type is dropped without a log.
// Main thread only.
class PushNotificationClient : public QObject
{
    Q_OBJECT

public:
    PushNotificationClient(PushTokenManager *pushTokenManager, const PushNotificationEndpoints &endpoints,
                           QObject *parent);
    ~PushNotificationClient() override;

    void send(const TextMessagePushNotification &notification);
    void send(const NudgePushNotification &notification);
    void send(const CallPushNotification &notification);

private:
    template<typename Notification>
    void route(const Notification &notification);

    ApnsClient *m_apnsClient;
    FcmClient *m_fcmClient;
};

} // namespace push_notification_sender_impl
