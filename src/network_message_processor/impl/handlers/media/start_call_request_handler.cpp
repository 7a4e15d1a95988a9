#include "network_message_processor/impl/request_handler_declarations.h"

#include "kestro_server_core/call_manager.h"
#include "kestro_server_core/kestro_server.h"
#include "kestro_server_core/user_session.h"

namespace network_message_processor_impl {

// Rings the callee through the call manager; "No network connection to the callee" when none of its sessions could be reached.
client_server_protocol::Response *StartCallRequestHandler::handle()
{
    UserSession *session = userSession();
    if (!session) {
        return new client_server_protocol::StartCallResponse(
            m_request.requestId(), client_server_protocol::ResponseError(QStringLiteral("Session not found")));
    }
    if (!server()->callManager()->startCall(session, m_request.callId(), m_request.roomId(),
                                            m_request.calleeUserId())) {
        return new client_server_protocol::StartCallResponse(
            m_request.requestId(),
            client_server_protocol::ResponseError(QStringLiteral("No network connection to the callee")));
    }
    return new client_server_protocol::StartCallResponse(m_request.requestId(), {});
}

} // namespace network_message_processor_impl
