#include "network_message_processor/impl/request_handler_declarations.h"

#include "engine/engine.h"
#include "engine/server_property_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "kestro_server_core/user_session.h"
#include "kestro_server_core/user_session_pool.h"
#include "push_notification_sender/push_notification_sender.h"
#include "push_notification_sender/text_message_push_notification.h"

namespace network_message_processor_impl {

// Sends a test notification at once to every session with a client device
// token: the requester's own sessions for target 0, every session for any
// other target. Answers without error whatever the sender does, also when the
// server has no push sender.
client_server_protocol::Response *TestPushNotificationRequestHandler::handle()
{
    KestroServer *kestroServer = server();
    PushNotificationSender *sender = kestroServer->pushNotificationSender();
    UserSessionPool *pool = kestroServer->userSessionPool();
    if (sender && pool) {
        const QList<UserSession *> sessions =
            m_request.target() == 0 ? pool->userSessionsByUserId(userId()) : pool->allUserSessions();
        const QByteArray serverId = kestroServer->engine()->serverPropertyEngine()->serverId();
        for (const UserSession *session : sessions) {
            if (session->clientDeviceToken().isEmpty()) {
                continue;
            }
            sender->sendTextMessagePushNotificationNow(TextMessagePushNotification(
                session->clientType(), QStringLiteral("Test Notification"), QStringLiteral("This is test push notification"),
                session->clientDeviceToken(), 0, serverId, -1, -1, -1, session->isClientSignedByProductionCertificate(),
                session->pushNotificationEncryptionKey()));
        }
    }
    return new client_server_protocol::TestPushNotificationResponse(m_request.requestId(), {});
}

} // namespace network_message_processor_impl
