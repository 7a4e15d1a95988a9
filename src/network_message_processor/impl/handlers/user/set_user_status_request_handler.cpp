#include "network_message_processor/impl/request_handler_declarations.h"

#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/engine_refusal_watch.h"
#include "engine/user_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "network_message_processor/impl/user_record_edit.h"

namespace network_message_processor_impl {

// Stores the requested status as given (DeletionInProgress makes the engine
// delete the user soon after); which changes are allowed is the permission
// check's business.
client_server_protocol::Response *SetUserStatusRequestHandler::handle()
{
    UserEngine *userEngine = server()->engine()->userEngine();
    const User user = userEngine->findUserByUserId(m_request.userId());
    if (user.isNull()) {
        return new client_server_protocol::SetUserStatusResponse(
            m_request.requestId(), client_server_protocol::ResponseError(EngineError::userNotFound(m_request.userId())));
    }
    const EngineRefusalWatch refusals;
    userEngine->updateUser(UserRecordEdit::withStatus(user, m_request.userStatus()));
    if (refusals.isRefused()) {
        return new client_server_protocol::SetUserStatusResponse(
            m_request.requestId(), client_server_protocol::ResponseError(refusals.text()));
    }
    return new client_server_protocol::SetUserStatusResponse(m_request.requestId(), {});
}

} // namespace network_message_processor_impl
