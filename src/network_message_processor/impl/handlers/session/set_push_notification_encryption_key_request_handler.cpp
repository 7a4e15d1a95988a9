#include "network_message_processor/impl/request_handler_declarations.h"

#include "kestro_server_core/user_session.h"

namespace network_message_processor_impl {

// Stores the key the client's push payloads are encrypted with in its session;
// always succeeds.
client_server_protocol::Response *SetPushNotificationEncryptionKeyRequestHandler::handle()
{
    if (UserSession *session = userSession()) {
        session->setPushNotificationEncryptionKey(m_request.encryptionKey());
    }
    return new client_server_protocol::SetPushNotificationEncryptionKeyResponse(m_request.requestId(), {});
}

} // namespace network_message_processor_impl
