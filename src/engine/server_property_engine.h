#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QObject>

class DirectoryServerOptions;
class GlobalPermissions;
class PushNotificationOptions;
class RoomPermissions;
class SelfSignedSslCertificateOptions;
class ServerSslOptions;
class SmtpServerOptions;
class UserSelfRegistrationOptions;
class WebApiAccessTokens;

// The server-wide settings, one stored property per setting. A getter gives
// the setting's default while it was never stored; a setter writes only a
// value that differs from the stored one, byte for byte, and then emits
// ServerPropertyChangedEngineEvent. Setters do not validate. Reached through
// Engine::serverPropertyEngine; its changes reach listeners through
// Engine::engineEvent. Main thread only.
class ServerPropertyEngine : public QObject
{
public:
    explicit ServerPropertyEngine(QObject *parent);
    ~ServerPropertyEngine() override;

    // Stored Inherited states, and all states while nothing is stored, read
    // as Granted.
    virtual GlobalPermissions basicGlobalPermissions() = 0;
    virtual void setBasicGlobalPermissions(const GlobalPermissions &permissions) = 0;
    virtual RoomPermissions basicPublicRoomPermissions() = 0;
    virtual void setBasicPublicRoomPermissions(const RoomPermissions &permissions) = 0;
    virtual RoomPermissions basicPrivateRoomPermissions() = 0;
    virtual void setBasicPrivateRoomPermissions(const RoomPermissions &permissions) = 0;
    // Empty while nothing is stored.
    virtual WebApiAccessTokens webApiAccessTokens() = 0;
    virtual void setWebApiAccessTokens(const WebApiAccessTokens &tokens) = 0;
    virtual ServerSslOptions serverSslOptions() = 0;
    virtual void setServerSslOptions(const ServerSslOptions &options) = 0;
    virtual PushNotificationOptions pushNotificationOptions() = 0;
    virtual void setPushNotificationOptions(const PushNotificationOptions &options) = 0;
    virtual DirectoryServerOptions directoryServerOptions() = 0;
    virtual void setDirectoryServerOptions(const DirectoryServerOptions &options) = 0;
    virtual SmtpServerOptions smtpServerOptions() = 0;
    virtual void setSmtpServerOptions(const SmtpServerOptions &options) = 0;
    virtual UserSelfRegistrationOptions userSelfRegistrationOptions() = 0;
    virtual void setUserSelfRegistrationOptions(const UserSelfRegistrationOptions &options) = 0;
    // The server's identifier. While none (or an empty one) is stored, 16
    // random bytes are made, stored and announced like a setter's write;
    // later calls return the stored bytes.
    virtual QByteArray serverId() = 0;
    // Stores the bytes as passed, an empty id too.
    virtual void setServerId(const QByteArray &serverId) = 0;
    // The null record while nothing is stored.
    virtual SelfSignedSslCertificateOptions selfSignedSslCertificateOptions() = 0;
    virtual void setSelfSignedSslCertificateOptions(const SelfSignedSslCertificateOptions &options) = 0;
};
