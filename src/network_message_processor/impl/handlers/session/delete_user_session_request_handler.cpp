#include "network_message_processor/impl/request_handler_declarations.h"

#include "engine/engine.h"
#include "engine/user_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "kestro_server_core/user_session.h"
#include "kestro_server_core/user_session_pool.h"
#include "network_message_processor/impl/user_session_deletion.h"
#include "permission_watchers/permission.h"
#include "persistent_data_entities/user/user.h"

namespace network_message_processor_impl {

// Ends a session named by its id hash: the requester's own, or anybody's for
// an administrator; another user's session answers "Permission denied.". A
// hash that names no session succeeds without effect.
client_server_protocol::Response *DeleteUserSessionRequestHandler::handle()
{
    using client_server_protocol::DeleteUserSessionResponse;
    const User requester = server()->engine()->userEngine()->findUserByUserId(userId());
    UserSession *target = server()->userSessionPool()
                              ? server()->userSessionPool()->findUserSessionByUserSessionIdHash(
                                    m_request.userSessionIdHash())
                              : nullptr;
    if (!target) {
        return new DeleteUserSessionResponse(m_request.requestId(), {});
    }
    if (target->userId() != userId() && !(!requester.isNull() && requester.isAdmin())) {
        return new DeleteUserSessionResponse(m_request.requestId(),
                                             client_server_protocol::ResponseError(Permission(false).toString()));
    }
    scheduleUserSessionDeletion(target);
    return new DeleteUserSessionResponse(m_request.requestId(), {});
}

} // namespace network_message_processor_impl
