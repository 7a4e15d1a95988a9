#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <compare>

// How clients render the text of a message. Stored and carried as its number;
// name() is what the web API writes into its JSON. There is no value 0.
class TextMarkupType
{
public:
    enum Value : qint8 {
        TextPlain = 1,
        TextHtml = 2,
        TextMarkdown = 3,
        TextCode = 4,
        TextLatex = 5,
    };

    constexpr TextMarkupType(Value value)
        : m_value(value)
    {
    }

    // A stored or received number, taken without a check: name() reports a
    // number outside the enumeration.
    constexpr explicit TextMarkupType(qint8 value)
        : m_value(value)
    {
    }

    // The value of that number. Any other number logs "Unexpected value:" and the
    // number at critical level and gives TextPlain.
    static TextMarkupType fromInt(int value);

    constexpr qint8 value() const { return m_value; }

    // The enumerator's name. A value outside the enumeration logs
    // "Unexpected m_value:" and the number at critical level and is named by
    // its number in decimal.
    QString name() const;

    friend constexpr bool operator==(TextMarkupType a, TextMarkupType b) = default;
    friend constexpr auto operator<=>(TextMarkupType a, TextMarkupType b) = default;

private:
    qint8 m_value;
};
