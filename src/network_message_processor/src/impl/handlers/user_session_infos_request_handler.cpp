#include "network_message_processor/src/impl/handlers/user_session_infos_request_handler.h"

#include "client_server_protocol/src/user_session_infos_response.h"
#include "kestro_server_core/src/kestro_server.h"
#include "kestro_server_core/src/user_session.h"
#include "kestro_server_core/src/user_session_pool.h"

namespace network_message_processor_impl {

client_server_protocol::Response *UserSessionInfosRequestHandler::handle()
{
    QList<UserSessionInfo> infos;
    if (UserSessionPool *pool = server()->userSessionPool()) {
        const QList<UserSession *> sessions = pool->userSessionsByUserId(m_request.userId());
        infos.reserve(sessions.size());
        for (const UserSession *session : sessions) {
            infos.append(session->toUserSessionInfo());
        }
    }
    return new client_server_protocol::UserSessionInfosResponse(m_request.requestId(), {}, m_request.userId(), infos);
}

} // namespace network_message_processor_impl
