/*
 * Maps each changed server property to the matching client event and chooses who receives it. The
 * three basic permission sets are read back from the server property engine and sent to all
 * connections. The SSL, push notification, directory server and SMTP options go only to
 * administrators' connections through sendToAdministrators. Any type not listed falls to the
 * default and sends nothing.
 */
#include "kestro_server_core/server_property_changed_engine_event_handler.h"

#include "client_server_protocol/administration_and_options/directory_server_options_changed_event.h"
#include "client_server_protocol/administration_and_options/push_notification_options_changed_event.h"
#include "client_server_protocol/administration_and_options/server_ssl_options_changed_event.h"
#include "client_server_protocol/administration_and_options/smtp_server_options_changed_event.h"
#include "client_server_protocol/permissions/basic_global_permissions_changed_event.h"
#include "client_server_protocol/permissions/basic_private_room_permissions_changed_event.h"
#include "client_server_protocol/permissions/basic_public_room_permissions_changed_event.h"
#include "engine/engine.h"
#include "engine/events/server_property_changed_engine_event.h"
#include "engine/server_property_engine.h"
#include "engine/user_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "kestro_server_core/tcp_connection_finder.h"
#include "persistent_data_entities/user/user_set.h"

ServerPropertyChangedEngineEventHandler::ServerPropertyChangedEngineEventHandler(KestroServer *server,
                                                                                 QObject *parent)
    : QObject(parent)
    , m_server(server)
{
}

void ServerPropertyChangedEngineEventHandler::handle(const ServerPropertyChangedEngineEvent &event)
{
    // Sent values are read back from the property engine rather than from the event, except the
    // SMTP options, which come from the event's own property.
    ServerPropertyEngine *properties = m_server->engine()->serverPropertyEngine();
    const TcpConnectionFinder finder(m_server);
    switch (event.serverProperty().type().value()) {
    case ServerPropertyType::BasicGlobalPermissions:
        finder.allTcpConnections().sendToAll(
            client_server_protocol::BasicGlobalPermissionsChangedEvent(properties->basicGlobalPermissions()));
        break;
    case ServerPropertyType::BasicPublicRoomPermissions:
        finder.allTcpConnections().sendToAll(
            client_server_protocol::BasicPublicRoomPermissionsChangedEvent(properties->basicPublicRoomPermissions()));
        break;
    case ServerPropertyType::BasicPrivateRoomPermissions:
        finder.allTcpConnections().sendToAll(client_server_protocol::BasicPrivateRoomPermissionsChangedEvent(
            properties->basicPrivateRoomPermissions()));
        break;
    case ServerPropertyType::ServerSslOptions: {
        const ServerSslOptions stored = properties->serverSslOptions();
        sendToAdministrators(client_server_protocol::ServerSslOptionsChangedEvent(
            ServerSslOptions(stored.isUseCaCertificateForSsl(), stored.caCertificateInPem(),
                             stored.caCertificatePrivateKey(), QString())));
        break;
    }
    case ServerPropertyType::PushNotificationOptions:
        sendToAdministrators(
            client_server_protocol::PushNotificationOptionsChangedEvent(properties->pushNotificationOptions()));
        break;
    case ServerPropertyType::DirectoryServerOptions: {
        const DirectoryServerOptions stored = properties->directoryServerOptions();
        // Rebuilt field by field so that the fifth argument, after the admin DN, goes out empty;
        // every other field is copied from the stored options.
        sendToAdministrators(client_server_protocol::DirectoryServerOptionsChangedEvent(DirectoryServerOptions(
            stored.isDirectoryServerEnabled(), stored.hostPort(), stored.isSslEnabled(), stored.adminDn(), QString(),
            stored.baseDnForUserAuth(), stored.attrNameForUserAuth(), stored.isUserSyncEnabled(),
            stored.userSyncIntervalInMillis(), stored.fieldMapping())));
        break;
    }
    case ServerPropertyType::SmtpServerOptions:
        sendToAdministrators(
            client_server_protocol::SmtpServerOptionsChangedEvent(event.serverProperty().toSmtpServerOptions()));
        break;
    // Any other property type reaches no client from this handler.
    default:
        break;
    }
}

void ServerPropertyChangedEngineEventHandler::sendToAdministrators(const client_server_protocol::NetworkMessage &message)
{
    // Administrators are picked from all users by the admin role alone; their online status is not
    // looked at here, only whether they have sessions.
    const UserSet administrators = m_server->engine()->userEngine()->selectAllUsers().usersByAdminRole(true);
    // Each session contributes its first connection, and no connection receives the message twice.
    TcpConnectionFinder(m_server).tcpConnectionsByUserIds(administrators.userIds()).sendToAll(message);
}
