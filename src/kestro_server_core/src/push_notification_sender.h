#pragma once

#include <QtCore/QObject>

class CallPushNotification;
class NudgePushNotification;
class TextMessagePushNotification;

// Delivers mobile notifications through the push services. Every call returns
// at once and reports nothing back; while push notifications are disabled in
// the server's options nothing is sent. Main thread only.
class PushNotificationSender : public QObject
{
    Q_OBJECT

public:
    explicit PushNotificationSender(QObject *parent);
    ~PushNotificationSender() override;

    // Queued, due a few seconds later; a newer version of the same message
    // may replace it before delivery.
    virtual void sendTextMessagePushNotification(const TextMessagePushNotification &notification) = 0;
    virtual void sendTextMessagePushNotificationNow(const TextMessagePushNotification &notification) = 0;
    virtual void sendCallPushNotification(const CallPushNotification &notification) = 0;
    virtual void sendNudgePushNotification(const NudgePushNotification &notification) = 0;
};
