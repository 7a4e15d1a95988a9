/*
 * Converts ServerPropertyType between its stored number and its name. fromInt accepts only the
 * listed members and gives Undefined otherwise, and name() gives the number in decimal for a value
 * outside the enumeration; both log at critical level.
 */
#include "persistent_data_entities/src/server_property/server_property_type.h"

#include <QtCore/QDebug>

ServerPropertyType ServerPropertyType::fromInt(int intValue)
{
    switch (intValue) {
    case Undefined:
    case BasicGlobalPermissions:
    case WebApiAccessTokens:
    case BasicPublicRoomPermissions:
    case BasicPrivateRoomPermissions:
    case ServerSslOptions:
    case PushNotificationOptions:
    case DirectoryServerOptions:
    case SmtpServerOptions:
    case UserSelfRegistrationOptions:
    case KestroServerId:
    case SelfSignedSslCertificateOptions:
        // Number 5 is no member, so it falls to default, is logged and becomes Undefined.
        return ServerPropertyType(static_cast<Value>(intValue));
    default:
        break;
    }
    qCritical() << "Unexpected value:" << intValue;
    // Undefined is also a member, so a caller cannot tell a stored 0 from a rejected number by the
    // result alone.
    return Undefined;
}

QString ServerPropertyType::name() const
{
    switch (m_value) {
    case Undefined:
        return QStringLiteral("Undefined");
    case BasicGlobalPermissions:
        return QStringLiteral("BasicGlobalPermissions");
    case WebApiAccessTokens:
        return QStringLiteral("WebApiAccessTokens");
    case BasicPublicRoomPermissions:
        return QStringLiteral("BasicPublicRoomPermissions");
    case BasicPrivateRoomPermissions:
        return QStringLiteral("BasicPrivateRoomPermissions");
    case ServerSslOptions:
        return QStringLiteral("ServerSslOptions");
    case PushNotificationOptions:
        return QStringLiteral("PushNotificationOptions");
    case DirectoryServerOptions:
        return QStringLiteral("DirectoryServerOptions");
    case SmtpServerOptions:
        return QStringLiteral("SmtpServerOptions");
    case UserSelfRegistrationOptions:
        return QStringLiteral("UserSelfRegistrationOptions");
    case KestroServerId:
        return QStringLiteral("KestroServerId");
    case SelfSignedSslCertificateOptions:
        return QStringLiteral("SelfSignedSslCertificateOptions");
    }
    // Reached for a byte outside the enumeration, such as 5 given to the raw constructor.
    qCritical() << "Unexpected m_value:" << toInt();
    return QString::number(toInt());
}
