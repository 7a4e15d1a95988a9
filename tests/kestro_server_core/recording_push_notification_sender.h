/*
 * A push sender for tests that sends nothing and appends each notification or drop request it is
 * handed to a public vector, so a test can read back, in call order, what the server tried to
 * push.
 */
#pragma once

// A push sender that only records what it is handed.

#include "push_notification_sender/push_notification_sender.h"
#include "push_notification_sender/call_push_notification.h"
#include "push_notification_sender/nudge_push_notification.h"
#include "push_notification_sender/text_message_push_notification.h"

#include <QtCore/QString>

#include <utility>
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
    // Immediate sends go into the same vector as the ones at 24, so the record cannot tell the two
    // paths apart.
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
    void dropHeldPushNotifications(qint64 recipientUserId, const QString &deviceToken) override
    {
        // Each drop is kept as a (recipient user id, device token) pair.
        m_drops.emplace_back(recipientUserId, deviceToken);
    }

    std::vector<TextMessagePushNotification> m_textMessagePushes;
    std::vector<CallPushNotification> m_callPushes;
    std::vector<NudgePushNotification> m_nudgePushes;
    std::vector<std::pair<qint64, QString>> m_drops;
};
