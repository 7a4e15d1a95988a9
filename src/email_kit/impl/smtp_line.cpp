/*
 * Constructs valid reply lines, with or without text and parameters, and prints every field for
 * debugging; a default SmtpLine stays invalid.
 */
#include "email_kit/impl/smtp_line.h"

#include "qtaux/qtaux_core/text/debug_string_builder.h"

// For a bare three-digit line such as "250": valid and last, with empty text and parameters.
SmtpLine::SmtpLine(bool isLast, int code)
    : m_isValid(true)
    , m_isLast(isLast)
    , m_code(code)
{
}

SmtpLine::SmtpLine(bool isLast, int code, const QString &text, const QString &parameters)
    : m_isValid(true)
    , m_isLast(isLast)
    , m_code(code)
    , m_text(text)
    , m_parameters(parameters)
{
}

QString SmtpLine::toString() const
{
    DebugStringBuilder builder(QStringLiteral("SmtpLine"));
    builder.addBool(QStringLiteral("m_isValid"), m_isValid);
    builder.addBool(QStringLiteral("m_isLast"), m_isLast);
    builder.add(QStringLiteral("m_code"), QString::number(m_code));
    builder.add(QStringLiteral("m_text"), m_text);
    builder.add(QStringLiteral("m_parameters"), m_parameters);
    return builder.toString();
}
