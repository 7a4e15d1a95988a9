/*
 * Starts a call from the requesting session to a callee in a room through the server's call
 * manager. Each way the call can fail becomes a response with an error text.
 */
#include "network_message_processor/src/impl/handlers/start_call_request_handler.h"

#include "kestro_server_core/src/call_manager.h"
#include "kestro_server_core/src/kestro_server.h"
#include "kestro_server_core/src/user_session.h"

namespace network_message_processor_impl {

client_server_protocol::Response *StartCallRequestHandler::handle()
{
    UserSession *session = userSession();
    // Without a live session there is nothing to call from, so the request fails with "Session not
    // found" before the call manager is asked.
    if (!session) {
        return new client_server_protocol::StartCallResponse(
            m_request.requestId(), client_server_protocol::ResponseError(QStringLiteral("Session not found")));
    }
    // The call id, room and callee pass from the request unchanged; if startCall returns false,
    // the answer is "No network connection to the callee".
    if (!server()->callManager()->startCall(session, m_request.callId(), m_request.roomId(),
                                            m_request.calleeUserId())) {
        return new client_server_protocol::StartCallResponse(
            m_request.requestId(),
            client_server_protocol::ResponseError(QStringLiteral("No network connection to the callee")));
    }
    return new client_server_protocol::StartCallResponse(m_request.requestId(), {});
}

} // namespace network_message_processor_impl
