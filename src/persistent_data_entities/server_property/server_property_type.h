#pragma once

#include "qtaux/qtaux_core/values/closed_set_table.h"

#include <QtCore/QString>
#include <QtCore/QtGlobal>

// The members of ServerPropertyType, one row each: X(number, Name).
#define KESTRO_SERVER_PROPERTY_TYPE_MEMBERS(X) \
    X(0, Undefined) \
    X(1, BasicGlobalPermissions) \
    X(2, WebApiAccessTokens) \
    X(3, BasicPublicRoomPermissions) \
    X(4, BasicPrivateRoomPermissions) \
    X(6, ServerSslOptions) \
    X(7, PushNotificationOptions) \
    X(8, DirectoryServerOptions) \
    X(9, SmtpServerOptions) \
    X(10, UserSelfRegistrationOptions) \
    X(11, KestroServerId) \
    X(12, SelfSignedSslCertificateOptions)

// Which server-wide setting a server property holds. The numbers are stored
// in the database and are not contiguous (there is no 5): never renumber.
class ServerPropertyType
{
public:
    enum Value : quint8 { KESTRO_SERVER_PROPERTY_TYPE_MEMBERS(QTAUX_CLOSED_SET_ENUMERATOR) };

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
