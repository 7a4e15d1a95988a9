/*
 * Converts PresenceStatus between its number and its name; numbers outside the seven members are
 * logged at critical level and become Undefined, or in name() the number in decimal.
 */
#include "persistent_data_entities/src/presence/presence_status.h"

#include <QtCore/QDebug>

PresenceStatus PresenceStatus::fromInt(int intValue)
{
    switch (intValue) {
    case Undefined:
    case Offline:
    case Available:
    case Away:
    case BusyWorking:
    case Sleeping:
    case BusyMeeting:
        // Each listed number is a member, so the cast gives a valid status.
        return PresenceStatus(static_cast<Value>(intValue));
    default:
        break;
    }
    qCritical() << "Unexpected intValue:" << intValue;
    return Undefined;
}

QString PresenceStatus::name() const
{
    switch (m_value) {
    case Undefined:
        return QStringLiteral("Undefined");
    case Offline:
        return QStringLiteral("Offline");
    case Available:
        return QStringLiteral("Available");
    case Away:
        return QStringLiteral("Away");
    case BusyWorking:
        return QStringLiteral("BusyWorking");
    case Sleeping:
        return QStringLiteral("Sleeping");
    case BusyMeeting:
        return QStringLiteral("BusyMeeting");
    }
    // Reached when m_value holds a number outside the enumeration.
    qCritical() << "Unhandled case:" << toInt();
    return QString::number(toInt());
}
