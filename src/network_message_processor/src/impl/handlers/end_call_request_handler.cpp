#include "network_message_processor/src/impl/handlers/end_call_request_handler.h"

#include "kestro_server_core/src/call_manager.h"
#include "kestro_server_core/src/kestro_server.h"
#include "kestro_server_core/src/user_session.h"

namespace network_message_processor_impl {

// Only a false result from the call manager produces an error, and the request id is echoed in
// both answers.
client_server_protocol::Response *EndCallRequestHandler::handle()
{
    UserSession *session = userSession();
    // With no session bound to the request, endCall is never called and the reply is a success;
    // with a session, endCall's false result is the only path to "Permission denied.".
    if (session && !server()->callManager()->endCall(session, m_request.callId())) {
        return new client_server_protocol::EndCallResponse(
            m_request.requestId(), client_server_protocol::ResponseError(QStringLiteral("Permission denied.")));
    }
    return new client_server_protocol::EndCallResponse(m_request.requestId(), {});
}

} // namespace network_message_processor_impl
