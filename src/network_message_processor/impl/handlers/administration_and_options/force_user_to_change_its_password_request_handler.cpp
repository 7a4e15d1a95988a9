#include "network_message_processor/impl/request_handler_declarations.h"

#include "client_server_protocol/administration_and_options/force_user_to_change_its_password_response.h"
#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/engine_refusal_watch.h"
#include "engine/server_property_engine.h"
#include "engine/user_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "network_message_processor/impl/user_record_edit.h"
#include "persistent_data_entities/server_options/directory_server_options.h"

namespace network_message_processor_impl {

// Replaces a user's password by a new temporary one (32 lower-case hexadecimal
// characters, answered in clear to the administrator only) and makes the user
// change it at the next login. Not available while the directory server is on.
client_server_protocol::Response *ForceUserToChangeItsPasswordRequestHandler::handle()
{
    Engine *engine = server()->engine();
    const qint64 targetUserId = m_request.userId();
    const auto refuse = [this, targetUserId](const QString &text) {
        return new client_server_protocol::ForceUserToChangeItsPasswordResponse(
            m_request.requestId(), client_server_protocol::ResponseError(text), targetUserId, QString());
    };

    if (engine->serverPropertyEngine()->directoryServerOptions().isDirectoryServerEnabled()) {
        return refuse(QStringLiteral("User password reset is not available when using Directory Server"));
    }
    const User user = engine->userEngine()->findUserByUserId(targetUserId);
    if (user.isNull()) {
        return refuse(EngineError::userNotFound(targetUserId));
    }
    const QString temporaryPassword = UserRecordEdit::randomPassword();
    const EngineRefusalWatch refusals;
    engine->userEngine()->updateUser(UserRecordEdit::withPassword(user, temporaryPassword, true));
    if (refusals.isRefused()) {
        return refuse(refusals.text());
    }
    return new client_server_protocol::ForceUserToChangeItsPasswordResponse(m_request.requestId(), {}, targetUserId,
                                                                            temporaryPassword);
}

} // namespace network_message_processor_impl
