/*
 * Builds one closed-set table from the member rows and sends both lookups through it, number to
 * member and member to name, so the header's row list alone defines the members.
 */
#include "client_server_protocol/user/user_self_registration_error.h"

namespace client_server_protocol {

namespace user_self_registration_error {

constexpr qtaux::ClosedSetTable kMembers{
    {CLIENT_SERVER_PROTOCOL_USER_SELF_REGISTRATION_ERROR_MEMBERS(QTAUX_CLOSED_SET_MEMBER)}};

} // namespace user_self_registration_error

UserSelfRegistrationError UserSelfRegistrationError::fromInt(int intValue)
{
    return UserSelfRegistrationError(static_cast<Value>(user_self_registration_error::kMembers.fromInt(
        intValue, UnspecifiedError, "Unhandled case:", QTAUX_LOG_SITE)));
}

QString UserSelfRegistrationError::name() const
{
    // The int cast lets a value outside the enumeration, made by the unchecked qint8 constructor,
    // reach the table's fallback.
    return user_self_registration_error::kMembers.name(int(m_value), "Unexpected m_value:", QTAUX_LOG_SITE);
}

} // namespace client_server_protocol
