#pragma once

#include "qtaux/qtaux_core/input_validators/input_validation_result.h"

#include <QtCore/QObject>
#include <QtCore/QString>

// Checks a text typed by a person against length limits counted in UTF-16
// code units. Subclasses add their own rules. Use in the thread that made it.
class AbstractInputValidator : public QObject
{
public:
    AbstractInputValidator(int minLength, int maxLength, QObject *parent = nullptr);

    // Too short or too long gives an invalid result with a message saying the
    // limit; otherwise a valid result with an empty message. The colour is
    // "#ff0000" either way.
    virtual InputValidationResult validate(const QString &text);
    // "The field must be from <min> to <max> characters long."
    virtual QString hintText();

    int minLength() const { return m_minLength; }
    int maxLength() const { return m_maxLength; }

protected:
    static const QString &errorColor();

private:
    int m_minLength;
    int m_maxLength;
};
