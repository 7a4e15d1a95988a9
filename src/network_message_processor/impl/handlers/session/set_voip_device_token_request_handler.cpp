#include "network_message_processor/impl/request_handler_declarations.h"

#include "kestro_server_core/user_session.h"

namespace network_message_processor_impl {

// Stores the token for call pushes in the session; always succeeds.
client_server_protocol::Response *SetVoIPDeviceTokenRequestHandler::handle()
{
    if (UserSession *session = userSession()) {
        session->setVoIpDeviceToken(m_request.voIPDeviceToken());
    }
    return new client_server_protocol::SetVoIPDeviceTokenResponse(m_request.requestId(), {});
}

} // namespace network_message_processor_impl
