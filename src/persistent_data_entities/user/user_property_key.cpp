/*
 * Builds one member table from the key's member list macro and backs fromInt, allValues and name
 * with it, so all three read the same numbers and names.
 */
#include "persistent_data_entities/user/user_property_key.h"

namespace {
constexpr qtaux::ClosedSetTable kUserPropertyKeyMembers{{KESTRO_USER_PROPERTY_KEY_MEMBERS(QTAUX_CLOSED_SET_MEMBER)}};
} // namespace

UserPropertyKey UserPropertyKey::fromInt(int intValue)
{
    return UserPropertyKey(static_cast<Value>(
        kUserPropertyKeyMembers.fromInt(intValue, Undefined, "Unexpected intValue:", QTAUX_LOG_SITE)));
}

const QList<UserPropertyKey> &UserPropertyKey::allValues()
{
    // Built once, on the first call, in the table's order, and then returned by reference on every
    // call.
    static const QList<UserPropertyKey> values = kUserPropertyKeyMembers.valuesAs<UserPropertyKey>();
    return values;
}

QString UserPropertyKey::name() const
{
    return kUserPropertyKeyMembers.name(int(m_value), "Unexpected m_value:", QTAUX_LOG_SITE);
}
