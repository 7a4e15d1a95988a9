#pragma once

#include <QtCore/QString>

// One line of an SMTP server reply, as cut by email_kit_impl::SmtpLineReader.
// The default value is invalid; the reader delivers only valid lines.
class SmtpLine
{
public:
    SmtpLine() = default;
    SmtpLine(bool isLast, int code);
    SmtpLine(bool isLast, int code, const QString &text, const QString &parameters);

    bool operator==(const SmtpLine &other) const = default;
    QString toString() const;

    bool m_isValid = false;
    // True when the code is followed by a blank or by nothing, false for a
    // continuation line (code followed by "-").
    bool m_isLast = false;
    // 200 to 599.
    int m_code = 0;
    // The first word after the separator.
    QString m_text;
    // The rest of the line after the white space that ends m_text.
    QString m_parameters;
};
