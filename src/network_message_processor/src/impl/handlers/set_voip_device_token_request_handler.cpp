/*
 * Stores the VoIP device token the client sends in its user session.
 */
#include "network_message_processor/src/impl/handlers/set_voip_device_token_request_handler.h"

#include "kestro_server_core/src/user_session.h"

namespace network_message_processor_impl {

client_server_protocol::Response *SetVoIPDeviceTokenRequestHandler::handle()
{
    // A missing session is not an error: the token is dropped and the answer still succeeds.
    if (UserSession *session = userSession()) {
        session->setVoIpDeviceToken(m_request.voIPDeviceToken());
    }
    return new client_server_protocol::SetVoIPDeviceTokenResponse(m_request.requestId(), {});
}

} // namespace network_message_processor_impl
