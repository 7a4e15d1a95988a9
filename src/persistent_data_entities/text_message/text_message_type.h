#pragma once

#include "qtaux/qtaux_core/values/closed_set_table.h"

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <compare>

// The members of TextMessageType, one row each: X(number, Name).
#define KESTRO_TEXT_MESSAGE_TYPE_MEMBERS(X) \
    X(0, Regular) \
    X(256, Issue) \
    X(512, Meeting)

// The kind of a text message: a regular message, an issue or a meeting. The
// numbers step by 256. They are stored in the database and carried on the
// wire; name() is what the web API writes into its JSON.
class TextMessageType
{
public:
    enum Value : qint16 { KESTRO_TEXT_MESSAGE_TYPE_MEMBERS(QTAUX_CLOSED_SET_ENUMERATOR) };

    constexpr TextMessageType(Value value)
        : m_value(value)
    {
    }

    // A stored or received number, taken without a check: name() reports a
    // number outside the enumeration.
    constexpr explicit TextMessageType(qint16 value)
        : m_value(value)
    {
    }

    // The value of that number. Any other number logs "Unexpected value:" and the
    // number at critical level and gives Regular.
    static TextMessageType fromInt(int value);

    constexpr qint16 value() const { return m_value; }

    // The enumerator's name. A value outside the enumeration logs
    // "Unexpected m_value:" and the number at critical level and is named by
    // its number in decimal.
    QString name() const;

    friend constexpr bool operator==(TextMessageType a, TextMessageType b) = default;
    friend constexpr auto operator<=>(TextMessageType a, TextMessageType b) = default;

private:
    qint16 m_value;
};
