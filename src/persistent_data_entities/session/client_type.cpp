/*
 * Backs ClientType's number check and naming with one table built from the same member macro as
 * the enumeration. Because of this, fromInt() and name() follow its rows.
 */
#include "persistent_data_entities/session/client_type.h"

namespace {
constexpr qtaux::ClosedSetTable kClientTypeMembers{{KESTRO_CLIENT_TYPE_MEMBERS(QTAUX_CLOSED_SET_MEMBER)}};
} // namespace

ClientType ClientType::fromInt(int intValue)
{
    return ClientType(static_cast<Value>(
        kClientTypeMembers.fromInt(intValue, Unknown, "Unexpected intValue:", QTAUX_LOG_SITE)));
}

QString ClientType::name() const
{
    return kClientTypeMembers.name(int(m_value), "Unexpected m_value:", QTAUX_LOG_SITE);
}
