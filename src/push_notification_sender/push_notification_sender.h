#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

class CallPushNotification;
class Engine;
class NudgePushNotification;
class PushNotificationEndpoints;
class TextMessagePushNotification;

// Delivers mobile notifications through the push services. Every call returns
// at once and reports nothing back; while push notifications are disabled in
// the server's options (read anew on every call) nothing is sent. Delivery
// failures are logged by the service clients, never retried. Main thread only.
class PushNotificationSender : public QObject
{
    Q_OBJECT

public:
    explicit PushNotificationSender(QObject *parent);
    ~PushNotificationSender() override;

    // The real sender: fetches access tokens from the token service while push
    // is on and posts to APNs (iOS) and FCM (Android) at the given endpoints.
    // The engine must outlive it.
    static PushNotificationSender *create(Engine *engine, const PushNotificationEndpoints &endpoints,
                                          QObject *parent);

    virtual void sendCallPushNotification(const CallPushNotification &notification) = 0;
    // Held about five seconds; dropped when the recipient reads the message
    // meanwhile. Each one queued is sent on its own.
    virtual void sendTextMessagePushNotification(const TextMessagePushNotification &notification) = 0;
    virtual void sendTextMessagePushNotificationNow(const TextMessagePushNotification &notification) = 0;
    virtual void sendNudgePushNotification(const NudgePushNotification &notification) = 0;
    // Drops the held text-message notifications of that recipient to that
    // device: its session has ended, so none of them may reach it.
    virtual void dropHeldPushNotifications(qint64 recipientUserId, const QString &deviceToken) = 0;
};
