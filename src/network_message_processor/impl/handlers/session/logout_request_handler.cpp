#include "network_message_processor/impl/request_handler_declarations.h"

#include "kestro_server_core/user_session.h"
#include "network_message_processor/impl/user_session_deletion.h"

namespace network_message_processor_impl {

// Ends the requesting session at once (its stored form is deleted in this
// pass, so the answer leaves only once that is committed) and answers; the
// session's connections, this one included, close a moment later.
client_server_protocol::Response *LogoutRequestHandler::handle()
{
    if (UserSession *session = userSession()) {
        scheduleUserSessionDeletion(session);
    }
    return new client_server_protocol::LogoutResponse(m_request.requestId(), {});
}

} // namespace network_message_processor_impl
