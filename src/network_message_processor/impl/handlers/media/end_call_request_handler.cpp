#include "network_message_processor/impl/request_handler_declarations.h"

#include "kestro_server_core/call_manager.h"
#include "kestro_server_core/kestro_server.h"
#include "kestro_server_core/user_session.h"

namespace network_message_processor_impl {

// Ends a call through the call manager; always without error, except "Permission denied." for a user who takes no part in the call.
client_server_protocol::Response *EndCallRequestHandler::handle()
{
    UserSession *session = userSession();
    if (session && !server()->callManager()->endCall(session, m_request.callId())) {
        return new client_server_protocol::EndCallResponse(
            m_request.requestId(), client_server_protocol::ResponseError(QStringLiteral("Permission denied.")));
    }
    return new client_server_protocol::EndCallResponse(m_request.requestId(), {});
}

} // namespace network_message_processor_impl
