#include "network_message_processor/impl/request_handler_declarations.h"

#include "client_server_protocol/session/calculate_user_session_id_hash.h"
#include "client_server_protocol/session/ping_response.h"
#include "kestro_server_core/kestro_server.h"
#include "kestro_server_core/user_session.h"
#include "kestro_server_core/user_session_pool.h"
#include "tcp_connection/tcp_connection.h"

#include <QtCore/QDateTime>
#include <QtCore/QDebug>

namespace network_message_processor_impl {

// Echoes the client's clock with the server's, and records the client's
// previous round trip in the session its connection is bound to, if any.
client_server_protocol::Response *PingRequestHandler::handle()
{
    auto *response = new client_server_protocol::PingResponse(
        m_request.requestId(), m_request.clientTimestampUtcInMillis(), QDateTime::currentMSecsSinceEpoch());
    TcpConnection *connection = tcpConnection();
    if (connection && !connection->userSessionId().isEmpty() && server()->userSessionPool()) {
        UserSession *session = server()->userSessionPool()->findUserSessionByUserSessionId(connection->userSessionId());
        if (session) {
            session->addPingTime(m_request.previousRoundTripTimeInMillis());
        } else {
            // The session's public name: the id itself is a secret.
            qCritical() << "UserSession not found by userSessionIdHash="
                               + client_server_protocol::calculateUserSessionIdHash(connection->userSessionId()).toHex();
        }
    }
    return response;
}

} // namespace network_message_processor_impl
