#pragma once

#include "push_notification_sender/text_message_push_notification.h"

#include <QtCore/QObject>

#include <map>

class Engine;
class EngineEvent;
class QTimer;

namespace push_notification_sender_impl {

class PushNotificationClient;

// Holds each text-message notification five seconds before it goes to the
// client, so that a user reading the room on another device is not notified
// too: a notification whose recipient has a read time stamp for its message
// (seen in a TextMessagesUpdatedEngineEvent) is dropped. A 500 ms tick sends
// what is due, so a notification leaves 5.0 to 5.5 s after it was queued.
// Every queued notification is sent on its own; the push option is not read
// again. Pending notifications live in memory only.
//
// Main thread only; the engine and the client must outlive the queue.
class TextMessagePushNotificationQueue : public QObject
{
    Q_OBJECT

public:
    TextMessagePushNotificationQueue(Engine *engine, PushNotificationClient *pushNotificationClient,
                                     QObject *parent);
    ~TextMessagePushNotificationQueue() override;

    void enqueue(const TextMessagePushNotification &notification);
    // Drops the pending notifications of that recipient to that device.
    void drop(qint64 recipientUserId, const QString &deviceToken);
    qsizetype pendingCount() const { return static_cast<qsizetype>(m_pending.size()); }

public slots:
    void sendPendingNotifications();
    void onEngineEvent(const EngineEvent &engineEvent);

private:
    PushNotificationClient *m_pushNotificationClient;
    // Due time (UTC milliseconds) -> notification; among equal due times the
    // most recently queued comes first.
    std::multimap<qint64, TextMessagePushNotification> m_pending;
    QTimer *m_timer;
};

} // namespace push_notification_sender_impl
