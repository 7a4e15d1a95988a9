#pragma once

#include "qtaux/qtaux_core/values/closed_set_table.h"

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <compare>

// The members of ClientType, one row each: X(number, Name).
#define KESTRO_CLIENT_TYPE_MEMBERS(X) \
    X(0, Unknown) \
    X(1, Windows) \
    X(2, MacOS) \
    X(3, LinuxDesktop) \
    X(4, Android) \
    X(5, iOS) \
    X(6, Web)

// The platform of a session's client. Stored in snapshots and carried on the
// wire as its number: never renumber.
class ClientType
{
public:
    enum Value : qint8 { KESTRO_CLIENT_TYPE_MEMBERS(QTAUX_CLOSED_SET_ENUMERATOR) };

    constexpr ClientType() = default;
    constexpr ClientType(Value value) : m_value(value) {}
    // Takes the raw number without a check: name() reports a number outside
    // the enumeration.
    constexpr explicit ClientType(qint8 rawValue) : m_value(static_cast<Value>(rawValue)) {}

    // A member's number gives its value; any other logs "Unexpected intValue:" at
    // critical level and gives Unknown.
    static ClientType fromInt(int intValue);

    constexpr Value value() const { return m_value; }
    constexpr int toInt() const { return m_value; }

    // True for Android and iOS only.
    constexpr bool isMobile() const { return m_value == Android || m_value == iOS; }

    // The enumerator's name; a number outside the enumeration logs
    // "Unexpected m_value:" at critical level and gives the number.
    QString name() const;

    friend constexpr bool operator==(ClientType a, ClientType b) = default;
    friend constexpr auto operator<=>(ClientType a, ClientType b) = default;

private:
    Value m_value = Unknown;
};
