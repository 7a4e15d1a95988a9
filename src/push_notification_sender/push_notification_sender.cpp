/*
 * Gives the abstract sender its constructor and destructor, and a factory that returns the
 * concrete implementation behind the base type, parented to the given object.
 */
#include "push_notification_sender/push_notification_sender.h"
#include "push_notification_sender/impl/push_notification_sender_impl.h"

PushNotificationSender::PushNotificationSender(QObject *parent)
    : QObject(parent)
{
}

PushNotificationSender::~PushNotificationSender() = default;

PushNotificationSender *PushNotificationSender::create(Engine *engine, const PushNotificationEndpoints &endpoints,
                                                       QObject *parent)
{
    // The engine and endpoints pass through unchanged.
    return new push_notification_sender_impl::PushNotificationSenderImpl(engine, endpoints, parent);
}
