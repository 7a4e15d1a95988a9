/*
 * Stores each server setting as one server property row keyed by its type, and converts between
 * rows and the typed settings. Every setter builds a ServerProperty and goes through
 * setServerProperty, which skips a write equal to the stored row; otherwise it replaces the row
 * and emits the change with both the new and the old value. Getters read the row fresh on every
 * call. Permission and token getters pass the row, null or not, to its converter. Option getters
 * fall back to defaults while no row exists, and the server id is created on its first read.
 */
#include "engine/impl/server_property_engine_impl.h"

#include "engine/engine.h"
#include "engine/events/server_property_changed_engine_event.h"
#include "persistent_data_entities/permissions/global_permissions.h"
#include "persistent_data_entities/permissions/room_permissions.h"
#include "persistent_data_entities/server_options/directory_server_options.h"
#include "persistent_data_entities/server_options/push_notification_options.h"
#include "persistent_data_entities/server_options/self_signed_ssl_certificate_options.h"
#include "persistent_data_entities/server_options/server_ssl_options.h"
#include "persistent_data_entities/server_options/smtp_server_options.h"
#include "persistent_data_entities/server_options/user_self_registration_options.h"
#include "persistent_data_entities/server_property/server_property.h"
#include "persistent_data_entities/server_property/web_api_access_tokens.h"
#include "qtaux/qtaux_core/random/random_util.h"
#include "storage/storage_interface/dao/server_property_dao.h"
#include "storage/storage_interface/storage.h"

namespace engine_impl {

namespace {

// Length in bytes of a server id that serverId() generates when none is stored.
constexpr int kServerIdSize = 16;

} // namespace

ServerPropertyEngineImpl::ServerPropertyEngineImpl(Storage *storage, Engine *engine)
    : ServerPropertyEngine(engine)
    , m_storage(storage)
    , m_engine(engine)
{
}

ServerPropertyEngineImpl::~ServerPropertyEngineImpl() = default;

ServerProperty ServerPropertyEngineImpl::findServerProperty(const ServerPropertyType &type)
{
    return m_storage->serverPropertyDao()->findServerPropertyByServerPropertyType(type);
}

// The permission converters handle a missing row themselves.

GlobalPermissions ServerPropertyEngineImpl::basicGlobalPermissions()
{
    return findServerProperty(ServerPropertyType::BasicGlobalPermissions).toBasicGlobalPermissions();
}

void ServerPropertyEngineImpl::setBasicGlobalPermissions(const GlobalPermissions &permissions)
{
    setServerProperty(ServerProperty::fromBasicGlobalPermissions(permissions));
}

RoomPermissions ServerPropertyEngineImpl::basicPublicRoomPermissions()
{
    return findServerProperty(ServerPropertyType::BasicPublicRoomPermissions).toBasicPublicRoomPermissions();
}

void ServerPropertyEngineImpl::setBasicPublicRoomPermissions(const RoomPermissions &permissions)
{
    setServerProperty(ServerProperty::fromBasicPublicRoomPermissions(permissions));
}

RoomPermissions ServerPropertyEngineImpl::basicPrivateRoomPermissions()
{
    return findServerProperty(ServerPropertyType::BasicPrivateRoomPermissions).toBasicPrivateRoomPermissions();
}

void ServerPropertyEngineImpl::setBasicPrivateRoomPermissions(const RoomPermissions &permissions)
{
    setServerProperty(ServerProperty::fromBasicPrivateRoomPermissions(permissions));
}

WebApiAccessTokens ServerPropertyEngineImpl::webApiAccessTokens()
{
    return findServerProperty(ServerPropertyType::WebApiAccessTokens).toWebApiAccessTokens();
}

void ServerPropertyEngineImpl::setWebApiAccessTokens(const WebApiAccessTokens &tokens)
{
    setServerProperty(ServerProperty::fromWebApiAccessTokens(tokens));
}

// The option getters give a copy of the shared default while no row exists.

ServerSslOptions ServerPropertyEngineImpl::serverSslOptions()
{
    const ServerProperty property = findServerProperty(ServerPropertyType::ServerSslOptions);
    // Only a missing row yields the default; a stored row is always converted, even one that holds
    // the default values.
    return property.isNull() ? ServerSslOptions::defaultOptions() : property.toServerSslOptions();
}

void ServerPropertyEngineImpl::setServerSslOptions(const ServerSslOptions &options)
{
    setServerProperty(ServerProperty::fromServerSslOptions(options));
}

PushNotificationOptions ServerPropertyEngineImpl::pushNotificationOptions()
{
    const ServerProperty property = findServerProperty(ServerPropertyType::PushNotificationOptions);
    return property.isNull() ? PushNotificationOptions::defaultOptions() : property.toPushNotificationOptions();
}

void ServerPropertyEngineImpl::setPushNotificationOptions(const PushNotificationOptions &options)
{
    setServerProperty(ServerProperty::fromPushNotificationOptions(options));
}

DirectoryServerOptions ServerPropertyEngineImpl::directoryServerOptions()
{
    const ServerProperty property = findServerProperty(ServerPropertyType::DirectoryServerOptions);
    return property.isNull() ? DirectoryServerOptions::defaultOptions() : property.toDirectoryServerOptions();
}

void ServerPropertyEngineImpl::setDirectoryServerOptions(const DirectoryServerOptions &options)
{
    setServerProperty(ServerProperty::fromDirectoryServerOptions(options));
}

SmtpServerOptions ServerPropertyEngineImpl::smtpServerOptions()
{
    const ServerProperty property = findServerProperty(ServerPropertyType::SmtpServerOptions);
    return property.isNull() ? SmtpServerOptions::defaultOptions() : property.toSmtpServerOptions();
}

void ServerPropertyEngineImpl::setSmtpServerOptions(const SmtpServerOptions &options)
{
    setServerProperty(ServerProperty::fromSmtpServerOptions(options));
}

UserSelfRegistrationOptions ServerPropertyEngineImpl::userSelfRegistrationOptions()
{
    const ServerProperty property = findServerProperty(ServerPropertyType::UserSelfRegistrationOptions);
    return property.isNull() ? UserSelfRegistrationOptions::defaultOptions()
                             : property.toUserSelfRegistrationOptions();
}

void ServerPropertyEngineImpl::setUserSelfRegistrationOptions(const UserSelfRegistrationOptions &options)
{
    setServerProperty(ServerProperty::fromUserSelfRegistrationOptions(options));
}

QByteArray ServerPropertyEngineImpl::serverId()
{
    // Reads the stored id. An empty result, whether from a missing row or from a stored empty
    // value, leads to a new id.
    QByteArray id = findServerProperty(ServerPropertyType::KestroServerId).toKestroServerId();
    if (!id.isEmpty()) {
        return id;
    }
    // The new id is 16 random bytes and is stored at once, so later calls return the same id. On
    // the first read this write also emits a property-changed event.
    id = RandomUtil::randomBytes(kServerIdSize);
    setServerProperty(ServerProperty::fromKestroServerId(id));
    return id;
}

void ServerPropertyEngineImpl::setServerId(const QByteArray &serverId)
{
    // If an empty id is stored here, the next serverId() call replaces it with a fresh random one.
    setServerProperty(ServerProperty::fromKestroServerId(serverId));
}

SelfSignedSslCertificateOptions ServerPropertyEngineImpl::selfSignedSslCertificateOptions()
{
    const ServerProperty property = findServerProperty(ServerPropertyType::SelfSignedSslCertificateOptions);
    // Unlike the other option getters, this one falls back to a default-constructed value rather
    // than a defaultOptions() copy.
    return property.isNull() ? SelfSignedSslCertificateOptions() : property.toSelfSignedSslCertificateOptions();
}

void ServerPropertyEngineImpl::setSelfSignedSslCertificateOptions(const SelfSignedSslCertificateOptions &options)
{
    setServerProperty(ServerProperty::fromSelfSignedSslCertificateOptions(options));
}

void ServerPropertyEngineImpl::setServerProperty(const ServerProperty &serverProperty)
{
    // The old row is read by the new one's type. Example: setting the same SMTP options twice
    // writes and emits once, because the second call finds an equal row and returns.
    const ServerProperty oldServerProperty = findServerProperty(serverProperty.type());
    if (oldServerProperty == serverProperty) {
        return;
    }
    // Insert-or-replace, so the first set of a type creates its row and later sets overwrite it.
    m_storage->serverPropertyDao()->insertOrReplaceServerProperty(serverProperty);
    emit engineEvent(ServerPropertyChangedEngineEvent(serverProperty, oldServerProperty));
}

} // namespace engine_impl
