/*
 * Converts between CallEndReason numbers, members and names through one table built from the
 * member list.
 */
#include "client_server_protocol/media/call_end_reason.h"

namespace call_end_reason {
// One row per KESTRO_CALL_END_REASON_MEMBERS entry, so fromInt and name() follow any member added
// there.
constexpr qtaux::ClosedSetTable kMembers{{KESTRO_CALL_END_REASON_MEMBERS(QTAUX_CLOSED_SET_MEMBER)}};
} // namespace call_end_reason

namespace client_server_protocol {

CallEndReason CallEndReason::fromInt(int value)
{
    // Numbers outside the table fall back to Failed.
    return CallEndReason(static_cast<Value>(
        call_end_reason::kMembers.fromInt(value, Failed, "Unexpected CallEndReason value:", QTAUX_LOG_SITE)));
}

QString CallEndReason::name() const
{
    // The int cast lets a value from the unchecked int constructor reach the table's out-of-range
    // handling.
    return call_end_reason::kMembers.name(int(m_value), "Unhandled m_value:", QTAUX_LOG_SITE);
}

} // namespace client_server_protocol
