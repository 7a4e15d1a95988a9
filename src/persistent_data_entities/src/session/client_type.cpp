/*
 * Converts ClientType between its number and its name; fromInt accepts the seven members and gives
 * Unknown otherwise, and both directions log an unexpected number at critical level.
 */
#include "persistent_data_entities/src/session/client_type.h"

#include <QtCore/QDebug>

ClientType ClientType::fromInt(int intValue)
{
    switch (intValue) {
    case Unknown:
    case Windows:
    case MacOS:
    case LinuxDesktop:
    case Android:
    case iOS:
    case Web:
        // The cast is reached only for listed numbers, so it always names a member.
        return ClientType(static_cast<Value>(intValue));
    default:
        break;
    }
    qCritical() << "Unexpected intValue:" << intValue;
    return Unknown;
}

QString ClientType::name() const
{
    switch (m_value) {
    case Unknown:
        return QStringLiteral("Unknown");
    case Windows:
        return QStringLiteral("Windows");
    case MacOS:
        return QStringLiteral("MacOS");
    case LinuxDesktop:
        return QStringLiteral("LinuxDesktop");
    case Android:
        return QStringLiteral("Android");
    case iOS:
        return QStringLiteral("iOS");
    case Web:
        return QStringLiteral("Web");
    }
    qCritical() << "Unexpected m_value:" << toInt();
    // A value outside the enumeration is named by its decimal number.
    return QString::number(toInt());
}
