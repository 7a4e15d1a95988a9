#pragma once

#include "qtaux/qtaux_core/values/closed_set_table.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <compare>

// The members of PermissionState, one row each: X(number, Name).
#define KESTRO_PERMISSION_STATE_MEMBERS(X) \
    X(0, Denied) \
    X(1, Granted) \
    X(2, Inherited)

// A tri-state permission. The numbers are stored in permission blobs: never
// renumber.
class PermissionState
{
public:
    enum Value : qint8 { KESTRO_PERMISSION_STATE_MEMBERS(QTAUX_CLOSED_SET_ENUMERATOR) };

    constexpr PermissionState() = default;
    constexpr PermissionState(Value value) : m_value(value) {}
    // Takes the raw number without a check.
    constexpr explicit PermissionState(qint8 rawValue) : m_value(static_cast<Value>(rawValue)) {}

    // 0, 1 and 2 give Denied, Granted and Inherited; any other number logs
    // "Unexpected intValue:" at critical level and gives Inherited.
    static PermissionState fromInt(int intValue);
    // Denied, Granted, Inherited.
    static const QList<PermissionState> &allValues();

    constexpr Value value() const { return m_value; }
    constexpr int toInt() const { return m_value; }

    // "Denied", "Granted" or "Inherited"; a number outside the enumeration
    // logs "Unexpected m_value:" at critical level and gives the number.
    QString name() const;

    // The layering step: other, unless other is Inherited, then this state.
    constexpr PermissionState overriddenBy(PermissionState other) const
    {
        return other.m_value == Inherited ? *this : other;
    }

    friend constexpr bool operator==(PermissionState a, PermissionState b) = default;
    // Ordered by the signed byte.
    friend constexpr auto operator<=>(PermissionState a, PermissionState b) = default;

private:
    Value m_value = Inherited;
};
