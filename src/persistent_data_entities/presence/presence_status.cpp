/*
 * Maps numbers to PresenceStatus and names back through one table built from the member macro. The
 * enumeration and the lookup therefore list the same rows.
 */
#include "persistent_data_entities/presence/presence_status.h"

namespace {
constexpr qtaux::ClosedSetTable kPresenceStatusMembers{{KESTRO_PRESENCE_STATUS_MEMBERS(QTAUX_CLOSED_SET_MEMBER)}};
} // namespace

PresenceStatus PresenceStatus::fromInt(int intValue)
{
    return PresenceStatus(static_cast<Value>(
        kPresenceStatusMembers.fromInt(intValue, Undefined, "Unexpected intValue:", QTAUX_LOG_SITE)));
}

QString PresenceStatus::name() const
{
    return kPresenceStatusMembers.name(int(m_value), "Unhandled case:", QTAUX_LOG_SITE);
}
