#include "network_message_processor/impl/request_handler_declarations.h"

#include "kestro_server_core/user_session.h"

namespace network_message_processor_impl {

// Stores the client's echo settings in its session; always succeeds (a session
// that has gone changes nothing).
client_server_protocol::Response *SetUserSessionSettingsRequestHandler::handle()
{
    if (UserSession *session = userSession()) {
        session->setUserSessionSettings(m_request.userSessionSettings());
    }
    return new client_server_protocol::SetUserSessionSettingsResponse(m_request.requestId(), {});
}

} // namespace network_message_processor_impl
