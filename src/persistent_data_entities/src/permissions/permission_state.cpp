/*
 * Converts PermissionState between its number and its name, and lists all three states in a fixed
 * order.
 */
#include "persistent_data_entities/src/permissions/permission_state.h"

#include <QtCore/QDebug>

PermissionState PermissionState::fromInt(int intValue)
{
    switch (intValue) {
    case Denied:
        return Denied;
    case Granted:
        return Granted;
    case Inherited:
        return Inherited;
    }
    qCritical() << "Unexpected intValue:" << intValue;
    // An unknown number falls back to Inherited.
    return Inherited;
}

const QList<PermissionState> &PermissionState::allValues()
{
    // Built once on first use; selectableStates keeps this Denied, Granted, Inherited order in its
    // result.
    static const QList<PermissionState> values{Denied, Granted, Inherited};
    return values;
}

QString PermissionState::name() const
{
    switch (m_value) {
    case Denied:
        return QStringLiteral("Denied");
    case Granted:
        return QStringLiteral("Granted");
    case Inherited:
        return QStringLiteral("Inherited");
    }
    qCritical() << "Unexpected m_value:" << toInt();
    return QString::number(toInt());
}
