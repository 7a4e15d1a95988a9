/*
 * Backs the checked conversions of LoginResponseStatus with one table, built from the same member
 * list as the enumeration, so the numbers and names stay in step.
 */
#include "client_server_protocol/session/login_response_status.h"

namespace login_response_status {
constexpr qtaux::ClosedSetTable kMembers{{KESTRO_LOGIN_RESPONSE_STATUS_MEMBERS(QTAUX_CLOSED_SET_MEMBER)}};
} // namespace login_response_status

LoginResponseStatus LoginResponseStatus::fromInt(int value)
{
    return LoginResponseStatus(static_cast<Value>(
        login_response_status::kMembers.fromInt(value, UnknownError, "Unexpected value:", QTAUX_LOG_SITE)));
}

QString LoginResponseStatus::name() const
{
    return login_response_status::kMembers.name(int(m_value), "Unexpected m_value:", QTAUX_LOG_SITE);
}
