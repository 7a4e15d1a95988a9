#pragma once

#include "qtaux/qtaux_core/values/closed_set_table.h"

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <compare>

// The members of TextMessagePriority, one row each: X(number, Name).
#define KESTRO_TEXT_MESSAGE_PRIORITY_MEMBERS(X) \
    X(0, Blocker) \
    X(1, Critical) \
    X(2, High) \
    X(3, Normal) \
    X(4, Low) \
    X(5, Trivial)

// The priority of a message or issue, most urgent first: Blocker is 0. Stored
// and carried as its number; name() is what the web API writes into its JSON.
class TextMessagePriority
{
public:
    enum Value : qint8 { KESTRO_TEXT_MESSAGE_PRIORITY_MEMBERS(QTAUX_CLOSED_SET_ENUMERATOR) };

    constexpr TextMessagePriority(Value value)
        : m_value(value)
    {
    }

    // A stored or received number, taken without a check: name() reports a
    // number outside the enumeration.
    constexpr explicit TextMessagePriority(qint8 value)
        : m_value(value)
    {
    }

    // The value of that number. Any other number logs "Unexpected value:" and the
    // number at critical level and gives Normal.
    static TextMessagePriority fromInt(int value);

    constexpr qint8 value() const { return m_value; }

    // The enumerator's name. A value outside the enumeration logs
    // "Unexpected m_value:" and the number at critical level and is named by
    // its number in decimal.
    QString name() const;

    friend constexpr bool operator==(TextMessagePriority a, TextMessagePriority b) = default;
    friend constexpr auto operator<=>(TextMessagePriority a, TextMessagePriority b) = default;

private:
    qint8 m_value;
};
