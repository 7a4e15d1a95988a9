#pragma once

#include "push_notification_sender/push_notification_sender.h"

class Engine;

namespace push_notification_sender_impl {

class PushNotificationClient;
class PushTokenManager;
class TextMessagePushNotificationQueue;

// Checks the push option on every call and routes: calls, nudges and test
// pushes to the client at once, text-message pushes through the queue.
// Builds, in this order, the token manager, the client and the queue.
class PushNotificationSenderImpl : public PushNotificationSender
{
    Q_OBJECT

public:
    PushNotificationSenderImpl(Engine *engine, const PushNotificationEndpoints &endpoints, QObject *parent);
    ~PushNotificationSenderImpl() override;

    void sendCallPushNotification(const CallPushNotification &notification) override;
    void sendTextMessagePushNotification(const TextMessagePushNotification &notification) override;
    void sendTextMessagePushNotificationNow(const TextMessagePushNotification &notification) override;
    void sendNudgePushNotification(const NudgePushNotification &notification) override;
    void dropHeldPushNotifications(qint64 recipientUserId, const QString &deviceToken) override;

    PushTokenManager *pushTokenManager() const { return m_pushTokenManager; }
    TextMessagePushNotificationQueue *textMessagePushNotificationQueue() const
    {
        return m_textMessagePushNotificationQueue;
    }

private:
    bool isPushNotificationsEnabled() const;

    Engine *m_engine;
    PushTokenManager *m_pushTokenManager;
    PushNotificationClient *m_pushNotificationClient;
    TextMessagePushNotificationQueue *m_textMessagePushNotificationQueue;
};

} // namespace push_notification_sender_impl
