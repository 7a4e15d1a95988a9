#include "qtaux/qtaux_core/input_validators/abstract_input_validator.h"

#include "qtaux/qtaux_core/input_validators/input_validator_texts.h"

// Checks a text's length against the limits given at construction and builds the result or hint
// text from the localized tables, filling in the limits with arg. The error colour is one static
// string shared by this class and its subclasses.
AbstractInputValidator::AbstractInputValidator(int minLength, int maxLength, QObject *parent)
    : QObject(parent)
    , m_minLength(minLength)
    , m_maxLength(maxLength)
{
}

InputValidationResult AbstractInputValidator::validate(const QString &text)
{
    // The minimum is tested first. With limits 1 and 128, "" gives the too-short message with 1,
    // and 129 characters give the too-long message with 128.
    if (text.size() < m_minLength) {
        return InputValidationResult(false, text,
                                     localized_text::choose(input_validator_texts::tooShort()).arg(m_minLength),
                                     errorColor());
    }
    if (text.size() > m_maxLength) {
        return InputValidationResult(false, text,
                                     localized_text::choose(input_validator_texts::tooLong()).arg(m_maxLength),
                                     errorColor());
    }
    // A valid result still carries the error colour, but its message is empty.
    return InputValidationResult(true, text, QString(), errorColor());
}

QString AbstractInputValidator::hintText()
{
    return localized_text::choose(input_validator_texts::lengthHint()).arg(m_minLength).arg(m_maxLength);
}

const QString &AbstractInputValidator::errorColor()
{
    static const QString color = QStringLiteral("#ff0000");
    return color;
}
