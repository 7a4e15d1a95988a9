/*
 * Implements the sender interface by checking the server's current push option before each send
 * and handing the notification either straight to the routing client or, for ordinary text
 * messages, to the delay queue. The option is read anew on every call, so switching push off
 * affects the next notification at once. Only enqueueing is gated, so pushes already held in the
 * queue still go out when due. Dropping held pushes is never gated.
 */
#include "push_notification_sender/impl/push_notification_sender_impl.h"

#include "engine/engine.h"
#include "engine/server_property_engine.h"
#include "persistent_data_entities/server_options/push_notification_options.h"
#include "push_notification_sender/impl/push_notification_client.h"
#include "push_notification_sender/impl/push_token_manager.h"
#include "push_notification_sender/impl/text_message_push_notification_queue.h"
#include "push_notification_sender/push_notification_endpoints.h"

namespace push_notification_sender_impl {

// The client needs the token manager and the queue needs the client, so each is built from a
// member initialised before it; initialisers run in declaration order, which matches this order.
PushNotificationSenderImpl::PushNotificationSenderImpl(Engine *engine, const PushNotificationEndpoints &endpoints,
                                                       QObject *parent)
    : PushNotificationSender(parent)
    , m_engine(engine)
    , m_pushTokenManager(new PushTokenManager(engine, endpoints.pushTokenServiceBaseUrl(), this))
    , m_pushNotificationClient(new PushNotificationClient(m_pushTokenManager, endpoints, this))
    , m_textMessagePushNotificationQueue(new TextMessagePushNotificationQueue(engine, m_pushNotificationClient, this))
{
}

PushNotificationSenderImpl::~PushNotificationSenderImpl() = default;

bool PushNotificationSenderImpl::isPushNotificationsEnabled() const
{
    return m_engine->serverPropertyEngine()->pushNotificationOptions().isPushNotificationsEnabled();
}

void PushNotificationSenderImpl::sendCallPushNotification(const CallPushNotification &notification)
{
    if (isPushNotificationsEnabled())
        m_pushNotificationClient->send(notification);
}

void PushNotificationSenderImpl::sendTextMessagePushNotification(const TextMessagePushNotification &notification)
{
    if (isPushNotificationsEnabled())
        m_textMessagePushNotificationQueue->enqueue(notification);
}

// Bypasses the queue's delay, so a push sent here cannot be withdrawn by a later read or by
// dropHeldPushNotifications.
void PushNotificationSenderImpl::sendTextMessagePushNotificationNow(const TextMessagePushNotification &notification)
{
    if (isPushNotificationsEnabled())
        m_pushNotificationClient->send(notification);
}

// Not gated on the option, so held text-message pushes can still be cleared after push was
// switched off.
void PushNotificationSenderImpl::dropHeldPushNotifications(qint64 recipientUserId, const QString &deviceToken)
{
    m_textMessagePushNotificationQueue->drop(recipientUserId, deviceToken);
}

void PushNotificationSenderImpl::sendNudgePushNotification(const NudgePushNotification &notification)
{
    if (isPushNotificationsEnabled())
        m_pushNotificationClient->send(notification);
}

} // namespace push_notification_sender_impl
