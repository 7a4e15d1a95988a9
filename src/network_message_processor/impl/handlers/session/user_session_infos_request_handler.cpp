/*
 * Answers which sessions a user has. The static permission check decides who may ask, and handle
 * reads the matching sessions from the pool.
 */
#include "network_message_processor/impl/handlers/session/user_session_infos_request_handler.h"

#include "client_server_protocol/session/user_session_infos_response.h"
#include "engine/engine.h"
#include "engine/user_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "kestro_server_core/user_session.h"
#include "kestro_server_core/user_session_pool.h"
#include "persistent_data_entities/user/user.h"

namespace network_message_processor_impl {

Permission UserSessionInfosRequestHandler::checkPermission(const client_server_protocol::UserSessionInfosRequest &request,
                                                           qint64 userId, Engine *engine)
{
    // True when asking about oneself or when the requester's user record is an administrator;
    // every other case is refused.
    if (request.userId() == userId || engine->userEngine()->findUserByUserId(userId).isAdmin())
        return Permission(true);
    return Permission(false);
}

client_server_protocol::Response *UserSessionInfosRequestHandler::handle()
{
    QList<UserSessionInfo> infos;
    // Without a session pool the answer is an empty list, not an error.
    if (UserSessionPool *pool = server()->userSessionPool()) {
        const QList<UserSession *> sessions = pool->userSessionsByUserId(m_request.userId());
        infos.reserve(sessions.size());
        for (const UserSession *session : sessions) {
            infos.append(session->toUserSessionInfo());
        }
    }
    // The requested user id is echoed so the client can tell whose sessions the list holds.
    return new client_server_protocol::UserSessionInfosResponse(m_request.requestId(), {}, m_request.userId(), infos);
}

} // namespace network_message_processor_impl
