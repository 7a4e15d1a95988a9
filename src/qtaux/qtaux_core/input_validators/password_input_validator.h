#pragma once

#include "qtaux/qtaux_core/input_validators/abstract_input_validator.h"

// Passwords: 1 to 128 characters. With a check level other than 0 every
// character must be printable ASCII without blanks (0x21 to 0x7E), and a valid
// result reports the password's strength ("Strength: Weak") in the strength's
// colour. The strength never makes a password invalid. The server passes 1.
class PasswordInputValidator : public AbstractInputValidator
{
public:
    // checkLevel 0: length limits only.
    explicit PasswordInputValidator(int checkLevel, QObject *parent = nullptr);

    InputValidationResult validate(const QString &text) override;
    QString hintText() override;

private:
    int m_checkLevel;
};
