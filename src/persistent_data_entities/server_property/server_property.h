#pragma once

#include "persistent_data_entities/server_property/server_property_type.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

class DirectoryServerOptions;
class GlobalPermissions;
class PushNotificationOptions;
class RoomPermissions;
class SelfSignedSslCertificateOptions;
class ServerSslOptions;
class SmtpServerOptions;
class UserSelfRegistrationOptions;
class WebApiAccessTokens;

// One server-wide setting: a typed blob, at most one stored per type. Made
// only by fromTypeAndData and the from-converters; the typed values are read
// back with the to-converters.
class ServerProperty
{
public:
    // The null property: type Undefined, no data.
    ServerProperty() = default;

    // The entry point of every stored property. Undefined gives the null
    // property; a server id keeps its bytes as they are; every other type
    // reads the data with its value's reader and stores what that value
    // writes back, so the data is always in its canonical form (unreadable
    // data becomes the form of the reader's failure value). A type outside
    // the enumeration logs "Unhandled:" at critical level and gives the null
    // property.
    static ServerProperty fromTypeAndData(const ServerPropertyType &type, const QByteArray &data);

    static ServerProperty fromBasicGlobalPermissions(const GlobalPermissions &permissions);
    static ServerProperty fromWebApiAccessTokens(const WebApiAccessTokens &tokens);
    static ServerProperty fromBasicPublicRoomPermissions(const RoomPermissions &permissions);
    static ServerProperty fromBasicPrivateRoomPermissions(const RoomPermissions &permissions);
    static ServerProperty fromServerSslOptions(const ServerSslOptions &options);
    static ServerProperty fromPushNotificationOptions(const PushNotificationOptions &options);
    static ServerProperty fromDirectoryServerOptions(const DirectoryServerOptions &options);
    static ServerProperty fromSmtpServerOptions(const SmtpServerOptions &options);
    static ServerProperty fromUserSelfRegistrationOptions(const UserSelfRegistrationOptions &options);
    static ServerProperty fromKestroServerId(const QByteArray &serverId);
    static ServerProperty fromSelfSignedSslCertificateOptions(const SelfSignedSslCertificateOptions &options);

    // The permission converters lay the stored set over an all-granted set:
    // a stored Denied or Granted wins, an Inherited state (and every state of
    // a property of another type) reads as Granted.
    GlobalPermissions toBasicGlobalPermissions() const;
    RoomPermissions toBasicPublicRoomPermissions() const;
    RoomPermissions toBasicPrivateRoomPermissions() const;
    // The other converters give the null record, the empty set or empty bytes
    // for a property of another type (the null property included).
    WebApiAccessTokens toWebApiAccessTokens() const;
    ServerSslOptions toServerSslOptions() const;
    PushNotificationOptions toPushNotificationOptions() const;
    DirectoryServerOptions toDirectoryServerOptions() const;
    SmtpServerOptions toSmtpServerOptions() const;
    UserSelfRegistrationOptions toUserSelfRegistrationOptions() const;
    QByteArray toKestroServerId() const;
    SelfSignedSslCertificateOptions toSelfSignedSslCertificateOptions() const;

    bool isNull() const { return m_isNull; }
    ServerPropertyType type() const { return m_type; }
    const QByteArray &data() const { return m_data; }

    // The type and the typed value's own debug text (secrets masked there).
    QString toString() const;

    // Same null flag, same type, same bytes.
    friend bool operator==(const ServerProperty &a, const ServerProperty &b) = default;

private:
    ServerProperty(ServerPropertyType type, const QByteArray &data);

    bool m_isNull = true;
    ServerPropertyType m_type;
    QByteArray m_data;
};
