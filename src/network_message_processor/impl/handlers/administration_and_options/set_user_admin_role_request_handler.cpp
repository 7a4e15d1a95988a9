/*
 * Changes a user's administrator flag. checkPermission leaves the access decision to a permission
 * watcher. handle looks the user up, writes an edited record through the user engine, and turns
 * any refusal the engine signals during that write into an error response.
 */
#include "network_message_processor/impl/handlers/administration_and_options/set_user_admin_role_request_handler.h"

#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/engine_refusal_watch.h"
#include "engine/user_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "network_message_processor/impl/user_record_edit.h"
#include "network_message_processor/impl/watched_permission.h"
#include "permission_watchers/administration/set_user_admin_role_permission_watcher.h"

namespace network_message_processor_impl {

Permission SetUserAdminRoleRequestHandler::checkPermission(const client_server_protocol::SetUserAdminRoleRequest &request,
                                                           qint64 userId, Engine *engine)
{
    return watchedPermission<SetUserAdminRolePermissionWatcher>(request.userId(), userId, request.isAdmin(), engine);
}

client_server_protocol::Response *SetUserAdminRoleRequestHandler::handle()
{
    UserEngine *userEngine = server()->engine()->userEngine();
    const User user = userEngine->findUserByUserId(m_request.userId());
    // An unknown user id gets a userNotFound error, and nothing is written.
    if (user.isNull()) {
        return new client_server_protocol::SetUserAdminRoleResponse(
            m_request.requestId(), client_server_protocol::ResponseError(EngineError::userNotFound(m_request.userId())));
    }
    // The watch must exist before updateUser so that it catches refusals raised during the write.
    // The result of updateUser is not inspected; the watch alone decides success.
    const EngineRefusalWatch refusals;
    userEngine->updateUser(UserRecordEdit::withAdminRole(user, m_request.isAdmin()));
    if (refusals.isRefused()) {
        return new client_server_protocol::SetUserAdminRoleResponse(
            m_request.requestId(), client_server_protocol::ResponseError(refusals.text()));
    }
    return new client_server_protocol::SetUserAdminRoleResponse(m_request.requestId(), {});
}

} // namespace network_message_processor_impl
