#pragma once

#include "qtaux/qtaux_core/input_validators/user_name_input_validator.h"

class Engine;

// The user-name rules of UserNameInputValidator plus uniqueness: a name that a
// stored user holds is refused with "The \"<name>\" username is already
// taken". Used before creating, renaming or self-registering a user; a user's
// own current name counts as taken. Main thread only.
class KestroUserNameInputValidator : public UserNameInputValidator
{
public:
    // engine: the facade, not owned; it must outlive the validator.
    KestroUserNameInputValidator(Engine *engine, QObject *parent);
    ~KestroUserNameInputValidator() override;

    // A text that fails the base rules gets the base's result without a
    // look-up. Otherwise the name is looked up exactly as typed and as the
    // base hands it back (lower-cased), since that is the form stored.
    InputValidationResult validate(const QString &text) override;

private:
    Engine *m_engine;
};
