/*
 * Stores the four values of a result as given; the constructor checks nothing, so an invalid
 * result may carry an empty message.
 */
#include "qtaux/qtaux_core/input_validators/input_validation_result.h"

InputValidationResult::InputValidationResult(bool isValid, const QString &input, const QString &message,
                                             const QString &color)
    : m_isValid(isValid)
    , m_input(input)
    , m_message(message)
    , m_color(color)
{
}
