#pragma once

#include "qtaux/qtaux_core/values/closed_set_table.h"

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <compare>

// The members of LoginResponseStatus, one row each: X(number, Name).
#define KESTRO_LOGIN_RESPONSE_STATUS_MEMBERS(X) \
    X(0, Success) \
    X(1, NoSuchUserError) \
    X(2, InvalidPasswordError) \
    X(3, UnknownError) \
    X(4, AccountIsNotActiveError) \
    X(5, DirectoryServerInvalidCredentialsError) \
    X(6, DirectoryServerUnavailableError) \
    X(8, DirectoryServerMisconfigurationError) \
    X(9, DirectoryServerDuplicateUsersError) \
    X(10, DirectoryServerUserSearchError) \
    X(11, DirectoryServerUnsupportedUserNameError)

// The outcome of a login as LoginResponse carries it, one byte on the wire:
// never renumber. There is no 7.
class LoginResponseStatus
{
public:
    enum Value : qint8 { KESTRO_LOGIN_RESPONSE_STATUS_MEMBERS(QTAUX_CLOSED_SET_ENUMERATOR) };

    // UnknownError.
    constexpr LoginResponseStatus() = default;
    constexpr LoginResponseStatus(Value value) : m_value(value) {}
    // Takes the raw number without a check: name() reports a number outside
    // the enumeration.
    constexpr explicit LoginResponseStatus(qint8 rawValue) : m_value(static_cast<Value>(rawValue)) {}

    // A member's number gives its value; any other logs "Unexpected value:" at
    // critical level and gives UnknownError.
    static LoginResponseStatus fromInt(int value);

    constexpr Value value() const { return m_value; }
    constexpr int toInt() const { return m_value; }

    // The enumerator's name; a number outside the enumeration logs
    // "Unexpected m_value:" at critical level and gives the number.
    QString name() const;

    friend constexpr bool operator==(LoginResponseStatus a, LoginResponseStatus b) = default;
    friend constexpr auto operator<=>(LoginResponseStatus a, LoginResponseStatus b) = default;

private:
    Value m_value = UnknownError;
};
