/*
 * Looks up the target and the requester, checks the current password unless the requester is an
 * administrator, and validates the new password. It then stores an edited copy of the target's
 * record. Each step's failure is answered through one lambda that echoes the target id.
 */
#include "network_message_processor/impl/request_handler_declarations.h"

#include "client_server_protocol/user/set_user_password_response.h"
#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/engine_refusal_watch.h"
#include "engine/user_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "network_message_processor/impl/user_record_edit.h"
#include "qtaux/qtaux_core/input_validators/password_input_validator.h"

namespace network_message_processor_impl {

// Sets a user's password and clears the forced-change flag. A requester who is
// not an administrator must give the target's current password.
client_server_protocol::Response *SetUserPasswordRequestHandler::handle()
{
    UserEngine *userEngine = server()->engine()->userEngine();
    const qint64 targetUserId = m_request.userId();
    // Empty text yields a default ResponseError, meaning success; any other text is sent as the
    // error.
    const auto answer = [this, targetUserId](const QString &errorText) {
        return new client_server_protocol::SetUserPasswordResponse(
            m_request.requestId(),
            errorText.isEmpty() ? client_server_protocol::ResponseError()
                                : client_server_protocol::ResponseError(errorText),
            targetUserId);
    };

    const User target = userEngine->findUserByUserId(targetUserId);
    if (target.isNull()) {
        return answer(EngineError::userNotFound(targetUserId));
    }
    // The requester is the session's user; if that user is missing, the answer names the
    // requester's id, not the target's.
    const User requester = userEngine->findUserByUserId(userId());
    if (requester.isNull()) {
        return answer(EngineError::userNotFound(userId()));
    }
    // Hashes are compared, not plain text: the given current password is hashed and matched
    // against the target's stored hash. An administrator skips this even for another user's
    // password.
    if (!requester.isAdmin() && User::hashPassword(m_request.currentPassword()) != target.passwordHash()) {
        return answer(QStringLiteral("Provided current password and real current password do not match."));
    }
    // Checked after the current password, so a wrong current password is reported before a weak
    // new one.
    PasswordInputValidator validator(1);
    const InputValidationResult result = validator.validate(m_request.newPassword());
    if (!result.isValid()) {
        return answer(result.message());
    }
    // Collects only the refusals raised by the update below; their text, empty on success, becomes
    // the answer.
    const EngineRefusalWatch refusals;
    userEngine->updateUser(UserRecordEdit::withPassword(target, m_request.newPassword(), false));
    return answer(refusals.text());
}

} // namespace network_message_processor_impl
