#pragma once

#include "client_server_protocol/src/basic_global_permissions_request.h"
#include "client_server_protocol/src/basic_private_room_permissions_request.h"
#include "client_server_protocol/src/basic_public_room_permissions_request.h"
#include "client_server_protocol/src/push_notification_options_request.h"
#include "client_server_protocol/src/push_notification_options_response.h"
#include "client_server_protocol/src/server_ssl_options_request.h"
#include "client_server_protocol/src/server_ssl_options_response.h"
#include "client_server_protocol/src/set_basic_global_permissions_request.h"
#include "client_server_protocol/src/set_basic_private_room_permissions_request.h"
#include "client_server_protocol/src/set_basic_public_room_permissions_request.h"
#include "client_server_protocol/src/set_push_notification_options_request.h"
#include "client_server_protocol/src/set_server_ssl_options_request.h"
#include "client_server_protocol/src/set_smtp_server_options_request.h"
#include "client_server_protocol/src/set_user_self_registration_options_request.h"
#include "client_server_protocol/src/smtp_server_options_request.h"
#include "client_server_protocol/src/smtp_server_options_response.h"
#include "client_server_protocol/src/test_push_notification_request.h"
#include "client_server_protocol/src/user_self_registration_options_request.h"
#include "client_server_protocol/src/user_self_registration_options_response.h"

#include <QtCore/QList>

#include <memory>

// Samples of the basic permission and server option messages, for the lists of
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
    };
}

} // namespace permission_option_message_samples
