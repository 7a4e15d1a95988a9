/*
 * Runs the base length check first. With a nonzero check level it then refuses any character
 * outside 0x21 to 0x7E. Otherwise it reports the strength from PasswordStrength as the message and
 * the colour.
 */
#include "qtaux/qtaux_core/input_validators/password_input_validator.h"

#include "qtaux/qtaux_core/input_validators/input_validator_texts.h"
#include "qtaux/qtaux_core/input_validators/password_strength.h"

#include <algorithm>

PasswordInputValidator::PasswordInputValidator(int checkLevel, QObject *parent)
    : AbstractInputValidator(1, 128, parent)
    , m_checkLevel(checkLevel)
{
}

InputValidationResult PasswordInputValidator::validate(const QString &text)
{
    const InputValidationResult lengthResult = AbstractInputValidator::validate(text);
    // Level 0 or a length failure returns the base result unchanged; a valid one has an empty
    // message.
    if (m_checkLevel == 0 || !lengthResult.isValid())
        return lengthResult;

    const bool hasForeignCharacter = std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.unicode() < 0x21 || c.unicode() > 0x7E;
    });
    if (hasForeignCharacter) {
        // A space is outside the range as well, so when one is present the space message is chosen
        // over the general one: "a b" gives passwordSpaces, and "a\tb" gives passwordCharacters.
        const bool hasSpace = text.contains(QLatin1Char(' '));
        return InputValidationResult(false, text,
                                     localized_text::choose(hasSpace ? input_validator_texts::passwordSpaces()
                                                                     : input_validator_texts::passwordCharacters()),
                                     errorColor());
    }

    const PasswordStrength strength = PasswordStrength::fromPassword(text);
    // For "abc" the message is "Strength: Very weak" with colour #ff8000; the separator is fixed
    // and not localized.
    const QString message = localized_text::choose(input_validator_texts::strengthLabel())
        + QLatin1StringView(": ") + strength.displayName();
    return InputValidationResult(true, text, message, strength.color());
}

QString PasswordInputValidator::hintText()
{
    return localized_text::choose(input_validator_texts::passwordHint()).arg(minLength()).arg(maxLength());
}
