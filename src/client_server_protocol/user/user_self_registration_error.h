#pragma once

#include "qtaux/qtaux_core/values/closed_set_table.h"

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <compare>

// The members of UserSelfRegistrationError, one row each: X(number, Name).
#define CLIENT_SERVER_PROTOCOL_USER_SELF_REGISTRATION_ERROR_MEMBERS(X) \
    X(0, NoError) \
    X(1, UserSelfRegistrationDisabled) \
    X(2, InvalidUserName) \
    X(3, InvalidPassword) \
    X(4, EmailAddressVerificationFailed) \
    X(5, CannotCreateUserInDatabase) \
    X(6, UnspecifiedError)

namespace client_server_protocol {

// The outcome of a self-registration, one byte on the wire. The server checks
// the refusals in the order of their numbers and answers with the first that
// applies; UnspecifiedError is never sent, it is what an unknown number reads as.
class UserSelfRegistrationError
{
public:
    enum Value : qint8 { CLIENT_SERVER_PROTOCOL_USER_SELF_REGISTRATION_ERROR_MEMBERS(QTAUX_CLOSED_SET_ENUMERATOR) };

    constexpr UserSelfRegistrationError() = default;
    constexpr UserSelfRegistrationError(Value value) : m_value(value) {}
    // Takes the raw number without a check.
    constexpr explicit UserSelfRegistrationError(qint8 rawValue) : m_value(static_cast<Value>(rawValue)) {}

    // 0 to 6 give their members; any other number logs "Unhandled case:" and
    // the number at critical level and gives UnspecifiedError.
    static UserSelfRegistrationError fromInt(int intValue);

    constexpr Value value() const { return m_value; }
    constexpr int toInt() const { return m_value; }

    // The member's name; a number outside the enumeration logs
    // "Unexpected m_value:" at critical level and gives the number in decimal.
    QString name() const;

    friend constexpr bool operator==(UserSelfRegistrationError a, UserSelfRegistrationError b) = default;

private:
    Value m_value = NoError;
};

} // namespace client_server_protocol
