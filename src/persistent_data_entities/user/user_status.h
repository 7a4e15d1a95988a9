#pragma once

#include "qtaux/qtaux_core/values/closed_set_table.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <compare>

// The members of UserStatus, one row each: X(number, Name).
#define KESTRO_USER_STATUS_MEMBERS(X) \
    X(0, Active) \
    X(1, Suspended) \
    X(2, DeletionInProgress)

// The status of a user account. The numbers are stored: never renumber.
class UserStatus
{
public:
    enum Value : qint8 { KESTRO_USER_STATUS_MEMBERS(QTAUX_CLOSED_SET_ENUMERATOR) };

    constexpr UserStatus() = default;
    constexpr UserStatus(Value value) : m_value(value) {}
    // Takes the raw number without a check.
    constexpr explicit UserStatus(qint8 rawValue) : m_value(static_cast<Value>(rawValue)) {}

    // 0, 1 and 2 give Active, Suspended and DeletionInProgress; any other
    // number logs "Unexpected intValue:" at critical level and gives Suspended.
    static UserStatus fromInt(int intValue);
    // Active, Suspended, DeletionInProgress.
    static const QList<UserStatus> &allValues();

    constexpr Value value() const { return m_value; }
    constexpr int toInt() const { return m_value; }

    // The value's name; a number outside the enumeration logs
    // "Unexpected m_value:" at critical level and gives the number.
    QString name() const;

    // Whether a user of this status may be given newStatus. A status never
    // changes to itself, and a user whose deletion is in progress may be
    // suspended but not made active. A newStatus outside the enumeration logs
    // "Unexpected newValue:" at critical level and is refused.
    bool isTransitionAllowed(UserStatus newStatus) const;

    friend constexpr bool operator==(UserStatus a, UserStatus b) = default;
    friend constexpr auto operator<=>(UserStatus a, UserStatus b) = default;

private:
    Value m_value = Active;
};
