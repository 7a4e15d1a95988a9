#include "network_message_processor/src/impl/request_handler_declarations.h"

#include "engine/src/engine.h"
#include "engine/src/user_engine.h"
#include "kestro_server_core/src/kestro_server.h"
#include "kestro_server_core/src/user_session.h"
#include "kestro_server_core/src/user_session_pool.h"
#include "network_message_processor/src/impl/user_session_deletion.h"
#include "permission_watchers/src/permission.h"
#include "persistent_data_entities/src/user/user.h"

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
