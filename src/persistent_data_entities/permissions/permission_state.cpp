/*
 * Converts PermissionState to and from its number and its name, and lists every value, through one
 * constexpr table built from the same member macro as the enumeration.
 */
#include "persistent_data_entities/permissions/permission_state.h"

namespace {
constexpr qtaux::ClosedSetTable kPermissionStateMembers{{KESTRO_PERMISSION_STATE_MEMBERS(QTAUX_CLOSED_SET_MEMBER)}};
} // namespace

PermissionState PermissionState::fromInt(int intValue)
{
    return PermissionState(static_cast<Value>(
        kPermissionStateMembers.fromInt(intValue, Inherited, "Unexpected intValue:", QTAUX_LOG_SITE)));
}

const QList<PermissionState> &PermissionState::allValues()
{
    // Built on first call and kept for the program's life, so the returned reference stays valid.
    static const QList<PermissionState> values = kPermissionStateMembers.valuesAs<PermissionState>();
    return values;
}

QString PermissionState::name() const
{
    return kPermissionStateMembers.name(int(m_value), "Unexpected m_value:", QTAUX_LOG_SITE);
}
