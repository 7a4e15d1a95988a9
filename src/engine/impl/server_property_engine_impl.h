#pragma once

#include "engine/server_property_engine.h"

class Engine;
class EngineEvent;
class ServerProperty;
class ServerPropertyType;
class Storage;

namespace engine_impl {

// Reads and writes the settings through the server property DAO; keeps no
// state of its own.
class ServerPropertyEngineImpl : public ServerPropertyEngine
{
    Q_OBJECT

public:
    // engine is the facade, also the Qt parent; neither pointer is owned.
    ServerPropertyEngineImpl(Storage *storage, Engine *engine);
    ~ServerPropertyEngineImpl() override;

    GlobalPermissions basicGlobalPermissions() override;
    void setBasicGlobalPermissions(const GlobalPermissions &permissions) override;
    RoomPermissions basicPublicRoomPermissions() override;
    void setBasicPublicRoomPermissions(const RoomPermissions &permissions) override;
    RoomPermissions basicPrivateRoomPermissions() override;
    void setBasicPrivateRoomPermissions(const RoomPermissions &permissions) override;
    WebApiAccessTokens webApiAccessTokens() override;
    void setWebApiAccessTokens(const WebApiAccessTokens &tokens) override;
    ServerSslOptions serverSslOptions() override;
    void setServerSslOptions(const ServerSslOptions &options) override;
    PushNotificationOptions pushNotificationOptions() override;
    void setPushNotificationOptions(const PushNotificationOptions &options) override;
    DirectoryServerOptions directoryServerOptions() override;
    void setDirectoryServerOptions(const DirectoryServerOptions &options) override;
    SmtpServerOptions smtpServerOptions() override;
    void setSmtpServerOptions(const SmtpServerOptions &options) override;
    UserSelfRegistrationOptions userSelfRegistrationOptions() override;
    void setUserSelfRegistrationOptions(const UserSelfRegistrationOptions &options) override;
    QByteArray serverId() override;
    void setServerId(const QByteArray &serverId) override;
    SelfSignedSslCertificateOptions selfSignedSslCertificateOptions() override;
    void setSelfSignedSslCertificateOptions(const SelfSignedSslCertificateOptions &options) override;

    // Writes the property unless it equals the stored one (null flag, type and
    // bytes), then emits ServerPropertyChangedEngineEvent with the stored one
    // (the null property when there was none) as the old value.
    void setServerProperty(const ServerProperty &serverProperty);

signals:
    void engineEvent(const EngineEvent &event);

private:
    ServerProperty findServerProperty(const ServerPropertyType &type);

    Storage *m_storage;
    Engine *m_engine;
};

} // namespace engine_impl
