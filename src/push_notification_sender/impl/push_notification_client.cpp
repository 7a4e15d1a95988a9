/*
 * Builds one APNs client and one FCM client, both borrowing the caller's token manager and owned
 * by this object, and passes each of the three notification kinds through one template that picks
 * the client by the notification's m_clientType.
 */
#include "push_notification_sender/impl/push_notification_client.h"

#include "push_notification_sender/call_push_notification.h"
#include "push_notification_sender/impl/apns_client.h"
#include "push_notification_sender/impl/fcm_client.h"
#include "push_notification_sender/nudge_push_notification.h"
#include "push_notification_sender/push_notification_endpoints.h"
#include "push_notification_sender/text_message_push_notification.h"

namespace push_notification_sender_impl {

// Both service clients are parented to this object, so they are destroyed with it; the token
// manager is only borrowed and has to outlive them.
PushNotificationClient::PushNotificationClient(PushTokenManager *pushTokenManager,
                                               const PushNotificationEndpoints &endpoints, QObject *parent)
    : QObject(parent)
    , m_apnsClient(new ApnsClient(pushTokenManager, endpoints.apnsProductionBaseUrl(),
                                  endpoints.apnsSandboxBaseUrl(), endpoints.apnsTopic(), this))
    , m_fcmClient(new FcmClient(pushTokenManager, endpoints.fcmSendUrl(), this))
{
}

PushNotificationClient::~PushNotificationClient() = default;

// Serves any notification type that has m_clientType and a send overload on both clients; a type
// lacking either fails at compile time, not at run time.
template<typename Notification>
void PushNotificationClient::route(const Notification &notification)
{
    if (notification.m_clientType == ClientType::Android)
        m_fcmClient->send(notification);
    else if (notification.m_clientType == ClientType::iOS)
        m_apnsClient->send(notification);
}

void PushNotificationClient::send(const TextMessagePushNotification &notification)
{
    route(notification);
}

void PushNotificationClient::send(const NudgePushNotification &notification)
{
    route(notification);
}

void PushNotificationClient::send(const CallPushNotification &notification)
{
    route(notification);
}

} // namespace push_notification_sender_impl
