/*
 * Stores the encryption key the client sends in the requesting user session.
 */
#include "network_message_processor/src/impl/handlers/set_push_notification_encryption_key_request_handler.h"

#include "kestro_server_core/src/user_session.h"

namespace network_message_processor_impl {

client_server_protocol::Response *SetPushNotificationEncryptionKeyRequestHandler::handle()
{
    // Without a session the key is dropped with no error; the response carries no error in either
    // case.
    if (UserSession *session = userSession()) {
        session->setPushNotificationEncryptionKey(m_request.encryptionKey());
    }
    return new client_server_protocol::SetPushNotificationEncryptionKeyResponse(m_request.requestId(), {});
}

} // namespace network_message_processor_impl
