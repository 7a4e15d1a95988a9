#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

// Which server-wide setting a server property holds. The numbers are stored
// in the database and are not contiguous (there is no 5): never renumber.
class ServerPropertyType
{
public:
    enum Value : quint8 {
        Undefined = 0,
        BasicGlobalPermissions = 1,
        WebApiAccessTokens = 2,
        BasicPublicRoomPermissions = 3,
        BasicPrivateRoomPermissions = 4,
        ServerSslOptions = 6,
        PushNotificationOptions = 7,
        DirectoryServerOptions = 8,
        SmtpServerOptions = 9,
        UserSelfRegistrationOptions = 10,
        KestroServerId = 11,
        SelfSignedSslCertificateOptions = 12,
    };

    constexpr ServerPropertyType() = default;
    constexpr ServerPropertyType(Value value) : m_value(value) {}
    // Takes the raw byte without a check: name() reports a byte outside the
    // enumeration.
    constexpr explicit ServerPropertyType(quint8 rawValue) : m_value(static_cast<Value>(rawValue)) {}

    // A number of the enumeration gives its value; any other logs
    // "Unexpected value:" at critical level and gives Undefined.
    static ServerPropertyType fromInt(int intValue);

    constexpr Value value() const { return m_value; }
    constexpr int toInt() const { return m_value; }

    // The enumerator's name; a byte outside the enumeration logs
    // "Unexpected m_value:" at critical level and gives the number.
    QString name() const;

    friend constexpr bool operator==(ServerPropertyType a, ServerPropertyType b) = default;

private:
    Value m_value = Undefined;
};
