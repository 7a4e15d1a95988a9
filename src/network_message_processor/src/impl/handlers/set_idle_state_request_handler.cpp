/*
 * Copies the client's idle flag from the request into the requesting user session.
 */
#include "network_message_processor/src/impl/handlers/set_idle_state_request_handler.h"

#include "kestro_server_core/src/user_session.h"

namespace network_message_processor_impl {

client_server_protocol::Response *SetIdleStateRequestHandler::handle()
{
    // A session that no longer exists is skipped, and the answer is still a success.
    if (UserSession *session = userSession()) {
        session->setIdle(m_request.isIdleState());
    }
    return new client_server_protocol::SetIdleStateResponse(m_request.requestId(), {});
}

} // namespace network_message_processor_impl
