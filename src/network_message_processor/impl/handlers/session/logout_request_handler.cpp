#include "network_message_processor/impl/request_handler_declarations.h"

#include "kestro_server_core/user_session.h"
#include "network_message_processor/impl/user_session_deletion.h"

namespace network_message_processor_impl {

// Answers, then ends the requesting session on the next event-loop turn, which
// closes its connections, this one included.
client_server_protocol::Response *LogoutRequestHandler::handle()
{
    // The response is queued to the connection before the session (and with
    // it the connection) goes on a later turn.
    if (UserSession *session = userSession()) {
        scheduleUserSessionDeletion(session);
    }
    return new client_server_protocol::LogoutResponse(m_request.requestId(), {});
}

} // namespace network_message_processor_impl
