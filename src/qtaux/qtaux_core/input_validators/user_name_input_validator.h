#pragma once

#include "qtaux/qtaux_core/input_validators/abstract_input_validator.h"

// User names: 1 to 128 printable ASCII characters without blanks (0x21 to
// 0x7E). The result's input is the name in lower case with every other
// character removed, so a valid name comes back lower-cased.
class UserNameInputValidator : public AbstractInputValidator
{
public:
    explicit UserNameInputValidator(QObject *parent = nullptr);

    InputValidationResult validate(const QString &text) override;
    QString hintText() override;
};
