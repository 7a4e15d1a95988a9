#pragma once

#include "qtaux/qtaux_core/values/closed_set_table.h"

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <compare>

// The members of PresenceStatus, one row each: X(number, Name).
#define KESTRO_PRESENCE_STATUS_MEMBERS(X) \
    X(0, Undefined) \
    X(1, Offline) \
    X(2, Available) \
    X(3, Away) \
    X(5, BusyWorking) \
    X(6, Sleeping) \
    X(7, BusyMeeting)

// A user's presence. Carried on the wire as its number: never renumber.
// There is no 4.
class PresenceStatus
{
public:
    enum Value : qint8 { KESTRO_PRESENCE_STATUS_MEMBERS(QTAUX_CLOSED_SET_ENUMERATOR) };

    constexpr PresenceStatus() = default;
    constexpr PresenceStatus(Value value) : m_value(value) {}
    // Takes the raw number without a check: name() reports a number outside
    // the enumeration.
    constexpr explicit PresenceStatus(qint8 rawValue) : m_value(static_cast<Value>(rawValue)) {}

    // A member's number gives its value; any other logs "Unexpected intValue:" at
    // critical level and gives Undefined.
    static PresenceStatus fromInt(int intValue);

    constexpr Value value() const { return m_value; }
    constexpr int toInt() const { return m_value; }

    // The enumerator's name; a number outside the enumeration logs
    // "Unhandled case:" at critical level and gives the number.
    QString name() const;

    friend constexpr bool operator==(PresenceStatus a, PresenceStatus b) = default;
    friend constexpr auto operator<=>(PresenceStatus a, PresenceStatus b) = default;

private:
    Value m_value = Undefined;
};
