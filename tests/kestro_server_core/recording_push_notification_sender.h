#pragma once

// A push sender that only records what it is handed.

#include "kestro_server_core/src/push_notification_sender.h"
#include "kestro_server_core/src/push/call_push_notification.h"
#include "kestro_server_core/src/push/nudge_push_notification.h"
#include "kestro_server_core/src/push/text_message_push_notification.h"

#include <vector>

class RecordingPushNotificationSender : public PushNotificationSender
{
public:
    RecordingPushNotificationSender()
        : PushNotificationSender(nullptr)
    {
    }

    void sendTextMessagePushNotification(const TextMessagePushNotification &notification) override
    {
        m_textMessagePushes.push_back(notification);
    }
    void sendTextMessagePushNotificationNow(const TextMessagePushNotification &notification) override
    {
        m_textMessagePushes.push_back(notification);
    }
    void sendCallPushNotification(const CallPushNotification &notification) override
    {
        m_callPushes.push_back(notification);
    }
    void sendNudgePushNotification(const NudgePushNotification &notification) override
    {
        m_nudgePushes.push_back(notification);
    }

    std::vector<TextMessagePushNotification> m_textMessagePushes;
    std::vector<CallPushNotification> m_callPushes;
    std::vector<NudgePushNotification> m_nudgePushes;
};
