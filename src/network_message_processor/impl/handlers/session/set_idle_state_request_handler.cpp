#include "network_message_processor/impl/request_handler_declarations.h"

#include "kestro_server_core/user_session.h"

namespace network_message_processor_impl {

// Stores the client's idle flag in its session (presence follows); always
// succeeds.
client_server_protocol::Response *SetIdleStateRequestHandler::handle()
{
    if (UserSession *session = userSession()) {
        session->setIdle(m_request.isIdleState());
    }
    return new client_server_protocol::SetIdleStateResponse(m_request.requestId(), {});
}

} // namespace network_message_processor_impl
