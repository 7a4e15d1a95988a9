#pragma once

#include "qtaux/qtaux_core/values/closed_set_table.h"

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <compare>

// The members of RoomType, one row each: X(number, Name).
#define KESTRO_ROOM_TYPE_MEMBERS(X) \
    X(0, Private) \
    X(1, Public)

// Whether a room is a private conversation between two users or a public
// room. The numbers are stored: never renumber.
class RoomType
{
public:
    enum Value : qint8 { KESTRO_ROOM_TYPE_MEMBERS(QTAUX_CLOSED_SET_ENUMERATOR) };

    constexpr RoomType() = default;
    constexpr RoomType(Value value) : m_value(value) {}
    // Takes the raw number without a check.
    constexpr explicit RoomType(qint8 rawValue) : m_value(static_cast<Value>(rawValue)) {}

    // 0 gives Private and 1 Public; any other number logs "Unexpected value:"
    // at critical level and gives Private.
    static RoomType fromInt(int value);

    constexpr Value value() const { return m_value; }
    constexpr int toInt() const { return m_value; }

    // "Private" or "Public"; a number outside the enumeration logs
    // "Unexpected m_value:" at critical level and gives the number.
    QString name() const;

    friend constexpr bool operator==(RoomType a, RoomType b) = default;
    friend constexpr auto operator<=>(RoomType a, RoomType b) = default;

private:
    Value m_value = Private;
};
