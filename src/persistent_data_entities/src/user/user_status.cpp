/*
 * Converts UserStatus between its number and its name, lists the three statuses and decides which
 * status changes are allowed.
 */
#include "persistent_data_entities/src/user/user_status.h"

#include <QtCore/QDebug>

UserStatus UserStatus::fromInt(int intValue)
{
    switch (intValue) {
    case Active:
        return Active;
    case Suspended:
        return Suspended;
    case DeletionInProgress:
        return DeletionInProgress;
    }
    qCritical() << "Unexpected intValue:" << intValue;
    // An unknown number becomes Suspended.
    return Suspended;
}

const QList<UserStatus> &UserStatus::allValues()
{
    static const QList<UserStatus> values{Active, Suspended, DeletionInProgress};
    return values;
}

QString UserStatus::name() const
{
    switch (m_value) {
    case Active:
        return QStringLiteral("Active");
    case Suspended:
        return QStringLiteral("Suspended");
    case DeletionInProgress:
        return QStringLiteral("DeletionInProgress");
    }
    qCritical() << "Unexpected m_value:" << toInt();
    return QString::number(toInt());
}

bool UserStatus::isTransitionAllowed(UserStatus newStatus) const
{
    // Switches on the target status; moving to the current status is never allowed, and
    // DeletionInProgress can only go back to Suspended.
    switch (newStatus.m_value) {
    case Active:
        // Active is reached only from Suspended.
        return m_value == Suspended;
    case Suspended:
        return m_value == Active || m_value == DeletionInProgress;
    case DeletionInProgress:
        return m_value == Active || m_value == Suspended;
    }
    // A target outside the enumeration is refused.
    qCritical() << "Unexpected newValue:" << newStatus.toInt();
    return false;
}
