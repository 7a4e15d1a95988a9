/*
 * Renames a user in three steps: look up the target, validate the new name, and send an edited
 * copy of the stored record to updateUser. Every outcome is answered by the same lambda, which
 * echoes the target id.
 */
#include "network_message_processor/impl/request_handler_declarations.h"

#include "client_server_protocol/user/set_user_name_response.h"
#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/engine_refusal_watch.h"
#include "engine/kestro_user_name_input_validator.h"
#include "engine/user_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "network_message_processor/impl/user_record_edit.h"

namespace network_message_processor_impl {

// Renames a user to a valid name that nobody holds (its own name counts as held).
client_server_protocol::Response *SetUserNameRequestHandler::handle()
{
    Engine *engine = server()->engine();
    const qint64 targetUserId = m_request.userId();
    // Empty text becomes a default ResponseError, meaning success; any other text becomes an
    // error.
    const auto answer = [this, targetUserId](const QString &errorText) {
        return new client_server_protocol::SetUserNameResponse(
            m_request.requestId(),
            errorText.isEmpty() ? client_server_protocol::ResponseError()
                                : client_server_protocol::ResponseError(errorText),
            targetUserId);
    };

    // The lookup comes first, so an unknown id reports userNotFound even when the name is also
    // invalid.
    const User user = engine->userEngine()->findUserByUserId(targetUserId);
    if (user.isNull()) {
        return answer(EngineError::userNotFound(targetUserId));
    }
    KestroUserNameInputValidator validator(engine, nullptr);
    const InputValidationResult result = validator.validate(m_request.userName());
    if (!result.isValid()) {
        return answer(result.message());
    }
    // Created just before the update and read just after it, so its text holds only what that
    // update refused. Empty text means success through the lambda.
    const EngineRefusalWatch refusals;
    engine->userEngine()->updateUser(UserRecordEdit::withUserName(user, m_request.userName()));
    return answer(refusals.text());
}

} // namespace network_message_processor_impl
