/*
 * Looks up a user session by the id the client sends and, when one exists, points the requesting
 * TCP connection at it, then answers Success or UserSessionNotFoundError.
 */
#include "network_message_processor/src/impl/handlers/init_connection_request_handler.h"

#include "client_server_protocol/src/init_connection_response.h"
#include "kestro_server_core/src/kestro_server.h"
#include "kestro_server_core/src/user_session.h"
#include "kestro_server_core/src/user_session_pool.h"
#include "tcp_connection/src/tcp_connection.h"

namespace network_message_processor_impl {

client_server_protocol::Response *InitConnectionRequestHandler::handle()
{
    using client_server_protocol::InitConnectionResponse;
    UserSession *session = nullptr;
    // An empty id or a missing session pool skips the lookup, leaving session null and giving
    // UserSessionNotFoundError.
    if (!m_request.userSessionId().isEmpty() && server()->userSessionPool()) {
        session = server()->userSessionPool()->findUserSessionByUserSessionId(m_request.userSessionId());
    }
    if (session) {
        TcpConnection *connection = tcpConnection();
        // The connection is rebound only when its stored session id differs, so repeating the
        // request on a bound connection changes nothing; a null connection still gets Success when
        // the session exists.
        if (connection && connection->userSessionId() != session->userSessionId()) {
            connection->setUserSessionId(session->userSessionId());
        }
    }
    return new InitConnectionResponse(m_request.requestId(), session ? InitConnectionResponse::Success
                                                                     : InitConnectionResponse::UserSessionNotFoundError);
}

} // namespace network_message_processor_impl
