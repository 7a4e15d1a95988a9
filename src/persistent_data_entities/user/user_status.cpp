/*
 * Backs UserStatus with one member table built from its member list, shared by fromInt, allValues
 * and name, and encodes which status changes are allowed.
 */
#include "persistent_data_entities/user/user_status.h"

#include <QtCore/QDebug>

namespace {
constexpr qtaux::ClosedSetTable kUserStatusMembers{{KESTRO_USER_STATUS_MEMBERS(QTAUX_CLOSED_SET_MEMBER)}};
} // namespace

UserStatus UserStatus::fromInt(int intValue)
{
    return UserStatus(static_cast<Value>(
        kUserStatusMembers.fromInt(intValue, Suspended, "Unexpected intValue:", QTAUX_LOG_SITE)));
}

const QList<UserStatus> &UserStatus::allValues()
{
    static const QList<UserStatus> values = kUserStatusMembers.valuesAs<UserStatus>();
    return values;
}

QString UserStatus::name() const
{
    return kUserStatusMembers.name(int(m_value), "Unexpected m_value:", QTAUX_LOG_SITE);
}

bool UserStatus::isTransitionAllowed(UserStatus newStatus) const
{
    // Switches on the target status. A status never appears in its own case's list, so changing to
    // the same status is refused. Suspended to Active is allowed; DeletionInProgress to Active is
    // not.
    switch (newStatus.m_value) {
    case Active:
        return m_value == Suspended;
    case Suspended:
        return m_value == Active || m_value == DeletionInProgress;
    case DeletionInProgress:
        return m_value == Active || m_value == Suspended;
    }
    qCritical() << "Unexpected newValue:" << newStatus.toInt();
    return false;
}
