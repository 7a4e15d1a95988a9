#pragma once

#include <QtCore/QString>

// What a validator says about one typed text: valid or not, the text as the
// validator hands it back (possibly cleaned), one message for the person and
// the colour to show it in ("#rrggbb").
class InputValidationResult
{
public:
    InputValidationResult(bool isValid, const QString &input, const QString &message, const QString &color);

    bool isValid() const { return m_isValid; }
    const QString &input() const { return m_input; }
    const QString &message() const { return m_message; }
    const QString &color() const { return m_color; }

private:
    bool m_isValid;
    QString m_input;
    QString m_message;
    QString m_color;
};
