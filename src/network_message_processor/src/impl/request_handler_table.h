#pragma once

// The request types that have a handler, one row each: X(RequestClass). The
// handler class is network_message_processor_impl::<RequestClass>Handler, in
// impl/handlers/ under the snake_case name of that class. A type in neither
// list has no handler: the factories return null for it.

// Allowed before login; their handlers run with user id -1 and no session.
#define NETWORK_MESSAGE_PROCESSOR_PRE_LOGIN_HANDLERS(X) \
    X(HandshakeRequest) \
    X(PingRequest) \
    X(LoginRequest) \
    X(InitConnectionRequest)

// For a logged-in session whose request passed the permission check.
#define NETWORK_MESSAGE_PROCESSOR_POST_LOGIN_HANDLERS(X) \
    X(SetUserSessionSettingsRequest) \
    X(PresenceStatusesRequest) \
    X(LogoutRequest) \
    X(SetVoIPDeviceTokenRequest) \
    X(SetPushNotificationEncryptionKeyRequest) \
    X(RenewWebApiAccessTokenRequest) \
    X(SetIdleStateRequest) \
    X(SetPresenceStatusRequest) \
    X(UserSessionInfosRequest) \
    X(DeleteUserSessionRequest)
