/*
 * Lists the live sessions of one user. checkPermission admits the request only for the user
 * himself or for an administrator. handle turns each of that user's sessions in the server's
 * session pool into a session info.
 */
#include "network_message_processor/src/impl/handlers/user_session_infos_request_handler.h"

#include "client_server_protocol/src/user_session_infos_response.h"
#include "engine/src/engine.h"
#include "engine/src/user_engine.h"
#include "kestro_server_core/src/kestro_server.h"
#include "kestro_server_core/src/user_session.h"
#include "kestro_server_core/src/user_session_pool.h"
#include "persistent_data_entities/src/user/user.h"

namespace network_message_processor_impl {

// The check short-circuits. If user 7 asks about user 7, it passes without any lookup. If user 7
// asks about user 9, it passes only when user 7's own record is an administrator. The requested
// user's role never matters.
Permission UserSessionInfosRequestHandler::checkPermission(const client_server_protocol::UserSessionInfosRequest &request,
                                                           qint64 userId, Engine *engine)
{
    if (request.userId() == userId || engine->userEngine()->findUserByUserId(userId).isAdmin())
        return Permission(true);
    return Permission(false);
}

client_server_protocol::Response *UserSessionInfosRequestHandler::handle()
{
    QList<UserSessionInfo> infos;
    // Without a session pool the answer is still a success, carrying an empty list.
    if (UserSessionPool *pool = server()->userSessionPool()) {
        const QList<UserSession *> sessions = pool->userSessionsByUserId(m_request.userId());
        infos.reserve(sessions.size());
        for (const UserSession *session : sessions) {
            infos.append(session->toUserSessionInfo());
        }
    }
    // The requested user id is echoed beside the list, so an empty list still says which user has
    // no sessions.
    return new client_server_protocol::UserSessionInfosResponse(m_request.requestId(), {}, m_request.userId(), infos);
}

} // namespace network_message_processor_impl
