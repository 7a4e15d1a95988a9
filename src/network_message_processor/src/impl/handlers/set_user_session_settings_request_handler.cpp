/*
 * Copies the session settings from the request into the requesting user session.
 */
#include "network_message_processor/src/impl/handlers/set_user_session_settings_request_handler.h"

#include "kestro_server_core/src/user_session.h"

namespace network_message_processor_impl {

client_server_protocol::Response *SetUserSessionSettingsRequestHandler::handle()
{
    // If the session is gone, nothing is stored, but the client still gets a response with no
    // error.
    if (UserSession *session = userSession()) {
        session->setUserSessionSettings(m_request.userSessionSettings());
    }
    return new client_server_protocol::SetUserSessionSettingsResponse(m_request.requestId(), {});
}

} // namespace network_message_processor_impl
