// User names and passwords typed by people, validated as the server does.
#include "qtaux/qtaux_core/input_validators/password_input_validator.h"
#include "qtaux/qtaux_core/input_validators/password_strength.h"
#include "qtaux/qtaux_core/input_validators/user_name_input_validator.h"

#include <QtCore/QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));

    UserNameInputValidator userNames;
    const InputValidationResult name = userNames.validate(text);
    if (name.isValid()) {
        // A valid name is returned as the cleaned name, and validating that again changes nothing.
        const InputValidationResult again = userNames.validate(name.input());
        if (!again.isValid() || again.input() != name.input())
            std::abort();
    }

    PasswordInputValidator passwords(1);
    const InputValidationResult password = passwords.validate(text);
    if (password.isValid() && password.input() != text)
        std::abort();
    const int strength = PasswordStrength::fromPassword(text).value();
    if (strength < PasswordStrength::VeryWeak || strength > PasswordStrength::VeryStrong)
        std::abort();
    return 0;
}
