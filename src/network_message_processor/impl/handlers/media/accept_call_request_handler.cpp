#include "network_message_processor/impl/request_handler_declarations.h"

#include "kestro_server_core/call_manager.h"
#include "kestro_server_core/kestro_server.h"
#include "kestro_server_core/user_session.h"

namespace network_message_processor_impl {

// Accepts a call through the call manager; "Network connection to the caller was lost" for an unknown or ended call or an unreachable caller, "Permission denied." for a session of another user than the callee, "The call was answered on another device" when another session of the callee answered it.
client_server_protocol::Response *AcceptCallRequestHandler::handle()
{
    UserSession *session = userSession();
    if (!session) {
        // Nothing was accepted: a session that is gone answers no call, and
        // its client must not take the call for answered.
        return new client_server_protocol::AcceptCallResponse(
            m_request.requestId(), client_server_protocol::ResponseError(QStringLiteral("Session not found")));
    }
    switch (server()->callManager()->acceptCall(session, m_request.callId())) {
    case CallManager::AcceptResult::Accepted:
        return new client_server_protocol::AcceptCallResponse(m_request.requestId(), {});
    case CallManager::AcceptResult::PermissionDenied:
        return new client_server_protocol::AcceptCallResponse(
            m_request.requestId(), client_server_protocol::ResponseError(QStringLiteral("Permission denied.")));
    case CallManager::AcceptResult::AnsweredElsewhere:
        return new client_server_protocol::AcceptCallResponse(
            m_request.requestId(),
            client_server_protocol::ResponseError(QStringLiteral("The call was answered on another device")));
    case CallManager::AcceptResult::Failed:
        break;
    }
    return new client_server_protocol::AcceptCallResponse(
        m_request.requestId(),
        client_server_protocol::ResponseError(QStringLiteral("Network connection to the caller was lost")));
}

} // namespace network_message_processor_impl
