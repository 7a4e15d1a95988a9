#pragma once

#include "qtaux/qtaux_core/values/closed_set_table.h"

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <compare>

// The members of TextMarkupType, one row each: X(number, Name).
#define KESTRO_TEXT_MARKUP_TYPE_MEMBERS(X) \
    X(1, TextPlain) \
    X(2, TextHtml) \
    X(3, TextMarkdown) \
    X(4, TextCode) \
    X(5, TextLatex)

// How clients render the text of a message. Stored and carried as its number;
// name() is what the web API writes into its JSON. There is no value 0.
class TextMarkupType
{
public:
    enum Value : qint8 { KESTRO_TEXT_MARKUP_TYPE_MEMBERS(QTAUX_CLOSED_SET_ENUMERATOR) };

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
