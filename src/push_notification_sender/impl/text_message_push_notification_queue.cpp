/*
 * Holds text-message pushes for a short delay in a container ordered by due time, so a message
 * read during that delay is never pushed. A half-second timer sends every entry whose time has
 * come; engine events for updated messages remove entries whose recipient has a read timestamp,
 * and drop removes by recipient and device. The queue borrows the client and listens to the
 * engine's events for its whole life.
 */
#include "push_notification_sender/impl/text_message_push_notification_queue.h"

#include "engine/engine.h"
#include "engine/events/text_messages_updated_engine_event.h"
#include "persistent_data_entities/text_message/text_message.h"
#include "push_notification_sender/impl/push_notification_client.h"

#include <QtCore/QDateTime>
#include <QtCore/QTimer>

namespace push_notification_sender_impl {

namespace {

// A push therefore leaves between 5 and about 5.5 seconds after it was enqueued, depending on
// where the next tick falls.
constexpr qint64 kPushDelayMillis = 5000;
constexpr int kTickIntervalMillis = 500;

} // namespace

TextMessagePushNotificationQueue::TextMessagePushNotificationQueue(Engine *engine,
                                                                   PushNotificationClient *pushNotificationClient,
                                                                   QObject *parent)
    : QObject(parent)
    , m_pushNotificationClient(pushNotificationClient)
    , m_timer(new QTimer(this))
{
    connect(engine, &Engine::engineEvent, this, &TextMessagePushNotificationQueue::onEngineEvent);
    connect(m_timer, &QTimer::timeout, this, &TextMessagePushNotificationQueue::sendPendingNotifications);
    m_timer->start(kTickIntervalMillis);
}

TextMessagePushNotificationQueue::~TextMessagePushNotificationQueue() = default;

void TextMessagePushNotificationQueue::enqueue(const TextMessagePushNotification &notification)
{
    // Example: enqueued at 1000 ms it is due at 6000 and goes out on the first tick at or after
    // 6000.
    const qint64 due = QDateTime::currentMSecsSinceEpoch() + kPushDelayMillis;
    // The hint places it before the entries already due at the same time.
    m_pending.emplace_hint(m_pending.lower_bound(due), due, notification);
}

void TextMessagePushNotificationQueue::drop(qint64 recipientUserId, const QString &deviceToken)
{
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        // Both fields must match; the same user on another device keeps its pending pushes.
        if (it->second.m_userId == recipientUserId && it->second.m_deviceToken == deviceToken) {
            it = m_pending.erase(it);
        } else {
            ++it;
        }
    }
}

void TextMessagePushNotificationQueue::sendPendingNotifications()
{
    // upper_bound puts entries due exactly now into this batch; they go out in order of due time.
    const auto end = m_pending.upper_bound(QDateTime::currentMSecsSinceEpoch());
    for (auto it = m_pending.begin(); it != end;) {
        // Each entry is erased right after its send whatever the outcome, since the client reports
        // nothing back.
        m_pushNotificationClient->send(it->second);
        it = m_pending.erase(it);
    }
}

void TextMessagePushNotificationQueue::onEngineEvent(const EngineEvent &engineEvent)
{
    if (engineEvent.type() != EngineEventType::TextMessagesUpdatedEngineEvent)
        return;
    // The type check above is what makes this static cast valid.
    const auto &event = static_cast<const TextMessagesUpdatedEngineEvent &>(engineEvent);
    for (const TextMessage &textMessage : event.textMessages()) {
        const TextMessageReadTimestamps &readTimestamps =
            textMessage.properties().textMessageReadTimestamps();
        // The whole queue is scanned once per updated message, so the cost grows with messages
        // times pending entries.
        for (auto it = m_pending.begin(); it != m_pending.end();) {
            const TextMessagePushNotification &notification = it->second;
            // Removed only when this recipient has read it; a read by another user leaves the push
            // pending.
            if (notification.m_textMessageId == textMessage.textMessageId()
                && readTimestamps.contains(notification.m_userId))
                it = m_pending.erase(it);
            else
                ++it;
        }
    }
}

} // namespace push_notification_sender_impl
