/*
 * Validates a user name by running the base length check and then building a cleaned copy, in
 * which characters outside 0x21 to 0x7E are dropped and ASCII capitals are lowered. The cleaned
 * copy is returned as the result's input whether or not the name is valid.
 */
#include "qtaux/qtaux_core/input_validators/user_name_input_validator.h"

#include "qtaux/qtaux_core/input_validators/input_validator_texts.h"

UserNameInputValidator::UserNameInputValidator(QObject *parent)
    : AbstractInputValidator(1, 128, parent)
{
}

InputValidationResult UserNameInputValidator::validate(const QString &text)
{
    const InputValidationResult lengthResult = AbstractInputValidator::validate(text);
    // Too short or too long returns the base result, with the original text as its input.
    if (!lengthResult.isValid())
        return lengthResult;

    QString cleaned;
    cleaned.reserve(text.size());
    bool dropped = false;
    bool droppedSpace = false;
    for (QChar c : text) {
        const char16_t unit = c.unicode();
        // Any character outside the range, including a space, tab or non-ASCII letter, is dropped
        // and makes the result invalid.
        if (unit < 0x21 || unit > 0x7E) {
            dropped = true;
            droppedSpace = droppedSpace || unit == u' ';
            continue;
        }
        // Only A to Z are lowered by arithmetic on the code unit, so "Alice" becomes "alice" and
        // other characters pass as they are.
        cleaned += (unit >= u'A' && unit <= u'Z') ? QChar(unit - u'A' + u'a') : c;
    }
    // A space is printable, so the message names it when it is the reason.
    QString message;
    if (droppedSpace)
        message = localized_text::choose(input_validator_texts::userNameSpaces());
    else if (dropped)
        message = localized_text::choose(input_validator_texts::userNameCharacters());
    // "Bob Smith" gives input "bobsmith", invalid, with the spaces message; "Bob" gives "bob",
    // valid, with an empty message.
    return InputValidationResult(!dropped, cleaned, message, errorColor());
}

QString UserNameInputValidator::hintText()
{
    return localized_text::choose(input_validator_texts::userNameHint()).arg(minLength()).arg(maxLength());
}
