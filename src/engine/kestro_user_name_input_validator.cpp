/*
 * Adds a uniqueness check to the base user-name rules by asking the engine's UserEngine whether a
 * stored user already holds the name.
 */
#include "engine/kestro_user_name_input_validator.h"

#include "engine/engine.h"
#include "engine/user_engine.h"
#include "persistent_data_entities/user/user.h"

KestroUserNameInputValidator::KestroUserNameInputValidator(Engine *engine, QObject *parent)
    : UserNameInputValidator(parent)
    , m_engine(engine)
{
}

KestroUserNameInputValidator::~KestroUserNameInputValidator() = default;

InputValidationResult KestroUserNameInputValidator::validate(const QString &text)
{
    const InputValidationResult result = UserNameInputValidator::validate(text);
    if (!result.isValid()) {
        return result;
    }
    UserEngine *userEngine = m_engine->userEngine();
    // Example: when "Alice" comes back from the base as "alice", a stored "alice" is missed by the
    // first look-up and found by the second. The second look-up runs only when the two forms
    // differ.
    const bool isTaken = !userEngine->findUserByUserName(text).isNull()
        || (result.input() != text && !userEngine->findUserByUserName(result.input()).isNull());
    if (isTaken) {
        const QString message = QStringLiteral("The \"") + text + QStringLiteral("\" username is already taken");
        return InputValidationResult(false, text, message, QStringLiteral("#ff0000"));
    }
    return result;
}
