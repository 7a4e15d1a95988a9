/*
 * Binds a TCP connection to a user session and sends that session's UDP crypt key. handle looks
 * the session up by the requested id, binds the connection and records the session in
 * m_boundUserSession. start runs the base start, then uses that record to send the key.
 */
#include "network_message_processor/impl/handlers/session/init_connection_request_handler.h"

#include "client_server_protocol/session/init_connection_response.h"
#include "client_server_protocol/session/udp_crypt_key_changed_event.h"
#include "kestro_server_core/kestro_server.h"
#include "kestro_server_core/user_session.h"
#include "kestro_server_core/user_session_pool.h"
#include "network_message_processor/impl/connection_binding.h"
#include "tcp_connection/tcp_connection.h"

#include <QtCore/QDebug>

namespace network_message_processor_impl {

void InitConnectionRequestHandler::start()
{
    RequestHandler::start();
    // Behind the answer: sends keep their order.
    TcpConnection *connection = tcpConnection();
    // The key goes only to a connection still bound to the recorded session's id, and never when
    // the key is empty.
    if (m_boundUserSession && connection && connection->userSessionId() == m_boundUserSession->userSessionId()
        && !m_boundUserSession->udpCryptKey().isEmpty()) {
        connection->sendToClient(client_server_protocol::UdpCryptKeyChangedEvent(m_boundUserSession->udpCryptKey()));
    }
}

client_server_protocol::Response *InitConnectionRequestHandler::handle()
{
    using client_server_protocol::InitConnectionResponse;
    TcpConnection *connection = tcpConnection();
    // Asking again with the id the connection is already bound to passes this check; only a
    // different id is refused.
    if (isConnectionBound(connection) && connection->userSessionId() != m_request.userSessionId()) {
        qWarning() << "Connection init refused: the connection is already bound to another user session";
        return new InitConnectionResponse(m_request.requestId(),
                                          client_server_protocol::ResponseError(connectionAlreadyBoundText()));
    }
    UserSession *session = nullptr;
    // An empty id or a missing session pool leaves the session null, which answers
    // UserSessionNotFoundError.
    if (!m_request.userSessionId().isEmpty() && server()->userSessionPool()) {
        session = server()->userSessionPool()->findUserSessionByUserSessionId(m_request.userSessionId());
    }
    // An already bound connection is not bound again, and m_boundUserSession is not assigned here
    // for it.
    if (session && connection && !isConnectionBound(connection)) {
        connection->setUserSessionId(session->userSessionId());
        m_boundUserSession = session;
    }
    // Success depends only on finding the session, not on whether this call bound the connection.
    return new InitConnectionResponse(m_request.requestId(), session ? InitConnectionResponse::Success
                                                                     : InitConnectionResponse::UserSessionNotFoundError);
}

} // namespace network_message_processor_impl
