#pragma once

#include "client_server_protocol/administration_and_options/delete_server_crash_reports_request.h"
#include "client_server_protocol/administration_and_options/directory_server_options_changed_event.h"
#include "client_server_protocol/administration_and_options/directory_server_options_request.h"
#include "client_server_protocol/administration_and_options/directory_server_options_response.h"
#include "client_server_protocol/administration_and_options/push_notification_options_changed_event.h"
#include "client_server_protocol/administration_and_options/push_notification_options_request.h"
#include "client_server_protocol/administration_and_options/push_notification_options_response.h"
#include "client_server_protocol/administration_and_options/send_test_email_request.h"
#include "client_server_protocol/administration_and_options/send_test_email_response.h"
#include "client_server_protocol/administration_and_options/server_crash_reports_request.h"
#include "client_server_protocol/administration_and_options/server_crash_reports_response.h"
#include "client_server_protocol/administration_and_options/server_ssl_options_changed_event.h"
#include "client_server_protocol/administration_and_options/server_ssl_options_request.h"
#include "client_server_protocol/administration_and_options/server_ssl_options_response.h"
#include "client_server_protocol/administration_and_options/set_directory_server_options_request.h"
#include "client_server_protocol/administration_and_options/set_push_notification_options_request.h"
#include "client_server_protocol/administration_and_options/set_server_ssl_options_request.h"
#include "client_server_protocol/administration_and_options/set_smtp_server_options_request.h"
#include "client_server_protocol/administration_and_options/set_user_self_registration_options_request.h"
#include "client_server_protocol/administration_and_options/smtp_server_options_changed_event.h"
#include "client_server_protocol/administration_and_options/smtp_server_options_request.h"
#include "client_server_protocol/administration_and_options/smtp_server_options_response.h"
#include "client_server_protocol/administration_and_options/test_push_notification_request.h"
#include "client_server_protocol/administration_and_options/user_self_registration_options_changed_event.h"
#include "client_server_protocol/administration_and_options/user_self_registration_options_request.h"
#include "client_server_protocol/administration_and_options/user_self_registration_options_response.h"
#include "client_server_protocol/permissions/basic_global_permissions_changed_event.h"
#include "client_server_protocol/permissions/basic_global_permissions_request.h"
#include "client_server_protocol/permissions/basic_global_permissions_response.h"
#include "client_server_protocol/permissions/basic_private_room_permissions_changed_event.h"
#include "client_server_protocol/permissions/basic_private_room_permissions_request.h"
#include "client_server_protocol/permissions/basic_private_room_permissions_response.h"
#include "client_server_protocol/permissions/basic_public_room_permissions_changed_event.h"
#include "client_server_protocol/permissions/basic_public_room_permissions_request.h"
#include "client_server_protocol/permissions/basic_public_room_permissions_response.h"
#include "client_server_protocol/permissions/set_basic_global_permissions_request.h"
#include "client_server_protocol/permissions/set_basic_private_room_permissions_request.h"
#include "client_server_protocol/permissions/set_basic_public_room_permissions_request.h"
#include "client_server_protocol/permissions/set_personal_global_permissions_request.h"
#include "client_server_protocol/permissions/set_personal_room_permissions_request.h"
#include "client_server_protocol/permissions/set_specific_room_permissions_request.h"

#include <QtCore/QList>
#include <QtCore/QStringList>

#include <memory>

// Samples of the permission, server option and maintenance messages, for the lists of
// network_message_samples.h.
namespace permission_option_message_samples {

inline GlobalPermissions sampleGlobalPermissions()
{
    return GlobalPermissions(PermissionState::Denied, PermissionState::Granted, PermissionState::Inherited,
                             PermissionState::Granted, PermissionState::Denied, PermissionState::Inherited,
                             PermissionState::Granted);
}

inline RoomPermissions sampleRoomPermissions()
{
    RoomPermissions permissions = RoomPermissions::allGranted();
    permissions.setCanSendTextMessagesInMainThread(PermissionState::Denied);
    permissions.setCanSendTextMessagesInDiscussion(PermissionState::Inherited);
    return permissions;
}

inline SmtpServerOptions sampleSmtpOptions()
{
    return SmtpServerOptions(QStringLiteral("smtp.example.org"), 465, QStringLiteral("mailer"),
                             QStringLiteral("smtp-pw-1"), QStringLiteral("chat@example.org"), QStringLiteral("Chat"),
                             true, false);
}

inline ServerSslOptions sampleSslOptions()
{
    return ServerSslOptions(true, QStringLiteral("-----BEGIN CERTIFICATE-----"),
                            QStringLiteral("-----BEGIN PRIVATE KEY----- key-material"), QStringLiteral("key-pw-1"));
}

inline DirectoryServerOptions sampleDirectoryOptions()
{
    return DirectoryServerOptions(true, HostPort(QStringLiteral("ldap.example.org"), 636), true,
                                  QStringLiteral("cn=admin,dc=example,dc=org"), QStringLiteral("ldap-pw-1"),
                                  QStringLiteral("ou=people,dc=example,dc=org"), QStringLiteral("uid"), true, 3600000,
                                  DirectoryFieldMapping::defaultMapping());
}

// Made by reading only: the class has no constructor from a record.
inline client_server_protocol::UserSelfRegistrationOptionsChangedEvent sampleSelfRegistrationEvent()
{
    ArgList args;
    args.appendByteArray(UserSelfRegistrationOptions(true, false).toByteArray());
    return client_server_protocol::UserSelfRegistrationOptionsChangedEvent::fromArgs(args);
}

inline QList<std::shared_ptr<client_server_protocol::NetworkMessage>> filledMessages()
{
    using namespace client_server_protocol;
    const ResponseError error(ResponseErrorCode::CommonError, QStringLiteral("Permission denied."));
    return {
        std::make_shared<BasicGlobalPermissionsRequest>(236),
        std::make_shared<SetBasicGlobalPermissionsRequest>(238, sampleGlobalPermissions()),
        std::make_shared<SetBasicGlobalPermissionsResponse>(238, error),
        std::make_shared<BasicPublicRoomPermissionsRequest>(293),
        std::make_shared<SetBasicPublicRoomPermissionsRequest>(295, sampleRoomPermissions()),
        std::make_shared<SetBasicPublicRoomPermissionsResponse>(295, error),
        std::make_shared<BasicPrivateRoomPermissionsRequest>(306),
        std::make_shared<SetBasicPrivateRoomPermissionsRequest>(308, RoomPermissions::allDenied()),
        std::make_shared<SetBasicPrivateRoomPermissionsResponse>(308, error),
        std::make_shared<ServerSslOptionsRequest>(324),
        std::make_shared<ServerSslOptionsResponse>(324, error, sampleSslOptions()),
        std::make_shared<SetServerSslOptionsRequest>(326, sampleSslOptions(), true),
        std::make_shared<SetServerSslOptionsResponse>(326, error),
        std::make_shared<PushNotificationOptionsRequest>(329),
        std::make_shared<PushNotificationOptionsResponse>(329, error, PushNotificationOptions(false)),
        std::make_shared<SetPushNotificationOptionsRequest>(331, PushNotificationOptions(true)),
        std::make_shared<SetPushNotificationOptionsResponse>(331, error),
        std::make_shared<TestPushNotificationRequest>(334, TestPushNotificationRequest::AllUsers),
        std::make_shared<TestPushNotificationResponse>(334, error),
        std::make_shared<SmtpServerOptionsRequest>(336),
        std::make_shared<SmtpServerOptionsResponse>(336, error, sampleSmtpOptions()),
        std::make_shared<SetSmtpServerOptionsRequest>(338, sampleSmtpOptions()),
        std::make_shared<SetSmtpServerOptionsResponse>(338, error),
        std::make_shared<UserSelfRegistrationOptionsRequest>(343),
        std::make_shared<UserSelfRegistrationOptionsResponse>(343, error, UserSelfRegistrationOptions(true, false)),
        std::make_shared<SetUserSelfRegistrationOptionsRequest>(345, UserSelfRegistrationOptions(true, true)),
        std::make_shared<SetUserSelfRegistrationOptionsResponse>(345, error),
        std::make_shared<BasicGlobalPermissionsResponse>(236, sampleGlobalPermissions()),
        std::make_shared<BasicGlobalPermissionsChangedEvent>(sampleGlobalPermissions()),
        std::make_shared<BasicPublicRoomPermissionsResponse>(293, sampleRoomPermissions()),
        std::make_shared<BasicPublicRoomPermissionsChangedEvent>(sampleRoomPermissions()),
        std::make_shared<BasicPrivateRoomPermissionsResponse>(306, RoomPermissions::allDenied()),
        std::make_shared<BasicPrivateRoomPermissionsChangedEvent>(RoomPermissions::allGranted()),
        std::make_shared<SetSpecificRoomPermissionsRequest>(298, 22, sampleRoomPermissions()),
        std::make_shared<SetSpecificRoomPermissionsResponse>(298, error),
        std::make_shared<SetPersonalGlobalPermissionsRequest>(300, 11, sampleGlobalPermissions()),
        std::make_shared<SetPersonalGlobalPermissionsResponse>(300, error),
        std::make_shared<SetPersonalRoomPermissionsRequest>(302, 11, 22, sampleRoomPermissions()),
        std::make_shared<SetPersonalRoomPermissionsResponse>(302, error),
        std::make_shared<ServerCrashReportsRequest>(257, 5),
        std::make_shared<ServerCrashReportsResponse>(
            257, QStringList{QStringLiteral("File: /var/log/crash-2.txt\r\n\r\nboom"),
                             QStringLiteral("File: /x\r\n\r\n")}),
        std::make_shared<DeleteServerCrashReportsRequest>(259),
        std::make_shared<DeleteServerCrashReportsResponse>(259, error),
        std::make_shared<DirectoryServerOptionsRequest>(319),
        std::make_shared<DirectoryServerOptionsResponse>(319, error, sampleDirectoryOptions()),
        std::make_shared<SetDirectoryServerOptionsRequest>(321, sampleDirectoryOptions(), true),
        std::make_shared<SetDirectoryServerOptionsResponse>(321, error),
        std::make_shared<DirectoryServerOptionsChangedEvent>(sampleDirectoryOptions()),
        std::make_shared<ServerSslOptionsChangedEvent>(sampleSslOptions()),
        std::make_shared<PushNotificationOptionsChangedEvent>(PushNotificationOptions(true)),
        std::make_shared<SmtpServerOptionsChangedEvent>(sampleSmtpOptions()),
        std::make_shared<UserSelfRegistrationOptionsChangedEvent>(sampleSelfRegistrationEvent()),
        std::make_shared<SendTestEmailRequest>(341, QStringLiteral("ops@example.org")),
        std::make_shared<SendTestEmailResponse>(341, QStringLiteral("SmtpClient::send failed")),
    };
}

inline QList<std::shared_ptr<client_server_protocol::NetworkMessage>> nullMessages()
{
    using namespace client_server_protocol;
    return {
        std::make_shared<BasicGlobalPermissionsRequest>(),
        std::make_shared<SetBasicGlobalPermissionsRequest>(),
        std::make_shared<SetBasicGlobalPermissionsResponse>(),
        std::make_shared<BasicPublicRoomPermissionsRequest>(),
        std::make_shared<SetBasicPublicRoomPermissionsRequest>(),
        std::make_shared<SetBasicPublicRoomPermissionsResponse>(),
        std::make_shared<BasicPrivateRoomPermissionsRequest>(),
        std::make_shared<SetBasicPrivateRoomPermissionsRequest>(),
        std::make_shared<SetBasicPrivateRoomPermissionsResponse>(),
        std::make_shared<ServerSslOptionsRequest>(),
        std::make_shared<ServerSslOptionsResponse>(),
        std::make_shared<SetServerSslOptionsRequest>(),
        std::make_shared<SetServerSslOptionsResponse>(),
        std::make_shared<PushNotificationOptionsRequest>(),
        std::make_shared<PushNotificationOptionsResponse>(),
        std::make_shared<SetPushNotificationOptionsRequest>(),
        std::make_shared<SetPushNotificationOptionsResponse>(),
        std::make_shared<TestPushNotificationRequest>(),
        std::make_shared<TestPushNotificationResponse>(),
        std::make_shared<SmtpServerOptionsRequest>(),
        std::make_shared<SmtpServerOptionsResponse>(),
        std::make_shared<SetSmtpServerOptionsRequest>(),
        std::make_shared<SetSmtpServerOptionsResponse>(),
        std::make_shared<UserSelfRegistrationOptionsRequest>(),
        std::make_shared<UserSelfRegistrationOptionsResponse>(),
        std::make_shared<SetUserSelfRegistrationOptionsRequest>(),
        std::make_shared<SetUserSelfRegistrationOptionsResponse>(),
        std::make_shared<BasicGlobalPermissionsResponse>(),
        std::make_shared<BasicGlobalPermissionsChangedEvent>(),
        std::make_shared<BasicPublicRoomPermissionsResponse>(),
        std::make_shared<BasicPublicRoomPermissionsChangedEvent>(),
        std::make_shared<BasicPrivateRoomPermissionsResponse>(),
        std::make_shared<BasicPrivateRoomPermissionsChangedEvent>(),
        std::make_shared<SetSpecificRoomPermissionsRequest>(),
        std::make_shared<SetSpecificRoomPermissionsResponse>(),
        std::make_shared<SetPersonalGlobalPermissionsRequest>(),
        std::make_shared<SetPersonalGlobalPermissionsResponse>(),
        std::make_shared<SetPersonalRoomPermissionsRequest>(),
        std::make_shared<SetPersonalRoomPermissionsResponse>(),
        std::make_shared<ServerCrashReportsRequest>(),
        std::make_shared<ServerCrashReportsResponse>(),
        std::make_shared<DeleteServerCrashReportsRequest>(),
        std::make_shared<DeleteServerCrashReportsResponse>(),
        std::make_shared<DirectoryServerOptionsRequest>(),
        std::make_shared<DirectoryServerOptionsResponse>(),
        std::make_shared<SetDirectoryServerOptionsRequest>(),
        std::make_shared<SetDirectoryServerOptionsResponse>(),
        std::make_shared<DirectoryServerOptionsChangedEvent>(),
        std::make_shared<ServerSslOptionsChangedEvent>(),
        std::make_shared<PushNotificationOptionsChangedEvent>(),
        std::make_shared<SmtpServerOptionsChangedEvent>(),
        std::make_shared<UserSelfRegistrationOptionsChangedEvent>(),
        std::make_shared<SendTestEmailRequest>(),
        std::make_shared<SendTestEmailResponse>(),
    };
}

} // namespace permission_option_message_samples
