#pragma once

#include "client_server_protocol/synchronisation/data_sync_required_event.h"
#include "client_server_protocol/session/delete_user_session_request.h"
#include "client_server_protocol/session/login_response.h"
#include "client_server_protocol/session/ping_scores_response.h"
#include "client_server_protocol/session/ping_times_response.h"
#include "client_server_protocol/session/presence_status_changed_event.h"
#include "client_server_protocol/session/presence_statuses_request.h"
#include "client_server_protocol/session/presence_statuses_response.h"
#include "client_server_protocol/session/renew_web_api_access_token_response.h"
#include "client_server_protocol/session/set_push_notification_encryption_key_request.h"
#include "client_server_protocol/session/user_session_created_event.h"
#include "client_server_protocol/session/user_session_deleted_event.h"
#include "client_server_protocol/session/user_session_info_updated_event.h"
#include "client_server_protocol/session/user_session_infos_request.h"
#include "client_server_protocol/session/user_session_infos_response.h"
#include "client_server_protocol/session/handshake_request.h"
#include "client_server_protocol/session/handshake_response.h"
#include "client_server_protocol/session/init_connection_request.h"
#include "client_server_protocol/session/init_connection_response.h"
#include "client_server_protocol/session/login_request.h"
#include "client_server_protocol/session/logout_request.h"
#include "client_server_protocol/core/network_message.h"
#include "client_server_protocol/session/ping_request.h"
#include "client_server_protocol/session/ping_response.h"
#include "client_server_protocol/session/ping_scores_request.h"
#include "client_server_protocol/session/ping_times_request.h"
#include "client_server_protocol/core/server_error_event.h"
#include "client_server_protocol/administration_and_options/server_health_request.h"
#include "client_server_protocol/administration_and_options/server_health_response.h"
#include "client_server_protocol/session/set_idle_state_request.h"
#include "client_server_protocol/session/set_presence_status_request.h"
#include "client_server_protocol/session/set_user_session_settings_request.h"
#include "client_server_protocol/administration_and_options/simulate_server_crash_request.h"
#include "attachment_message_samples.h"
#include "sync_message_samples.h"
#include "media_message_samples.h"
#include "permission_option_message_samples.h"
#include "room_message_samples.h"
#include "text_message_message_samples.h"
#include "user_account_message_samples.h"

#include <QtCore/QList>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace network_message_samples {

inline KestroServerHealth sampleHealth()
{
    return KestroServerHealth(86400000, 1700000000000, 500000000000, 1000000, 2000000, 16000000000, 8000000000,
                              300000000, 12.5, 3.25, 1.0, 1000, 2000, 300, 400);
}

inline PingTimes samplePingTimes()
{
    PingTimes pingTimes;
    pingTimes.insert(7, {12, 15, 11});
    pingTimes.insert(9, {});
    return pingTimes;
}

inline UserSessionInfo sampleUserSessionInfo()
{
    return UserSessionInfo(QByteArray(16, '\x66'), 1700000000000, 0xC0A80001, ClientType::Android);
}

// One message of every built class, with every field set, and a null one of
// each. Adding a class adds its sample here; a test checks that every built row
// of the type list has one.
inline QList<std::shared_ptr<client_server_protocol::NetworkMessage>> filledMessages()
{
    using namespace client_server_protocol;
    const ResponseError error(ResponseErrorCode::ServerError, QStringLiteral("disk full"));
    QList<std::shared_ptr<NetworkMessage>> messages = {
        std::make_shared<HandshakeRequest>(1, 21, HostPort(QStringLiteral("chat.example.org"), 443),
                                           QList<qint16>{1, 2, 0x7F00}),
        std::make_shared<HandshakeResponse>(1, error, 21, 21, HostPort(QStringLiteral("other.example.org"), 8443),
                                            QByteArray(16, '\x11'), QList<qint16>{0, 1, 0x7F00}),
        std::make_shared<PingRequest>(3, 1700000000123, 45),
        std::make_shared<PingResponse>(3, 1700000000123, 1700000000200),
        std::make_shared<InitConnectionResponse>(78, InitConnectionResponse::UserSessionNotFoundError),
        std::make_shared<LoginRequest>(7, QStringLiteral("bob"), QStringLiteral("secret"), ClientType::Android,
                                       QStringLiteral("device-token"), false),
        std::make_shared<SetUserSessionSettingsRequest>(9, UserSessionSettings(true, false, true)),
        std::make_shared<SetUserSessionSettingsResponse>(9, error),
        std::make_shared<DataSyncRequiredEvent>(false),
        std::make_shared<ServerErrorEvent>(QStringLiteral("You need to login first")),
        std::make_shared<InitConnectionRequest>(78, QByteArray(32, '\x22')),
        std::make_shared<ServerHealthRequest>(143),
        std::make_shared<ServerHealthResponse>(143, sampleHealth(), QStringLiteral("1.2.3.4"), 21, 21, 86400000, 12, 9),
        std::make_shared<PingScoresRequest>(149),
        std::make_shared<PingTimesRequest>(151, 10),
        std::make_shared<SimulateServerCrashRequest>(157, 1),
        std::make_shared<SimulateServerCrashResponse>(157, error),
        std::make_shared<LogoutRequest>(7),
        std::make_shared<LogoutResponse>(7, error),
        std::make_shared<SetIdleStateRequest>(268, true),
        std::make_shared<SetIdleStateResponse>(268, error),
        std::make_shared<SetPresenceStatusRequest>(270, PresenceStatus::BusyMeeting),
        std::make_shared<SetPresenceStatusResponse>(270, error),
        std::make_shared<LoginResponse>(7, LoginResponseStatus::Success, QByteArray(32, '\x33'), 12, true),
        std::make_shared<PresenceStatusesRequest>(14, FlatSet<qint64>{5, 3}),
        std::make_shared<PresenceStatusesResponse>(
            14, QMap<qint64, PresenceStatus>{{3, PresenceStatus::Away}, {5, PresenceStatus::BusyWorking}}),
        std::make_shared<PresenceStatusChangedEvent>(QMap<qint64, PresenceStatus>{{7, PresenceStatus::Available}}),
        std::make_shared<PingScoresResponse>(
            149, QMultiMap<qint64, PingScore>{{7, PingScore(10, 2)}, {9, PingScore(300, 40)}}),
        std::make_shared<PingTimesResponse>(151, samplePingTimes()),
        std::make_shared<SetPushNotificationEncryptionKeyRequest>(234, QByteArray(32, '\x44')),
        std::make_shared<SetPushNotificationEncryptionKeyResponse>(234, error),
        std::make_shared<RenewWebApiAccessTokenResponse>(243, QByteArray(16, '\x55')),
        std::make_shared<UserSessionInfosRequest>(286, 9),
        std::make_shared<UserSessionInfosResponse>(286, error, 9,
                                                   UserSessionInfoList{sampleUserSessionInfo(), UserSessionInfo()}),
        std::make_shared<DeleteUserSessionRequest>(288, QByteArray(16, '\x66')),
        std::make_shared<DeleteUserSessionResponse>(288, error),
        std::make_shared<UserSessionCreatedEvent>(sampleUserSessionInfo()),
        std::make_shared<UserSessionDeletedEvent>(QByteArray(16, '\x66')),
        std::make_shared<UserSessionInfoUpdatedEvent>(sampleUserSessionInfo()),
    };
    messages += user_account_message_samples::filledMessages();
    messages += permission_option_message_samples::filledMessages();
    messages += room_message_samples::filledMessages();
    messages += text_message_message_samples::filledMessages();
    messages += media_message_samples::filledMessages();
    messages += attachment_message_samples::filledMessages();
    messages += sync_message_samples::filledMessages();
    return messages;
}

inline QList<std::shared_ptr<client_server_protocol::NetworkMessage>> nullMessages()
{
    using namespace client_server_protocol;
    QList<std::shared_ptr<NetworkMessage>> messages = {
        std::make_shared<HandshakeRequest>(),
        std::make_shared<HandshakeResponse>(),
        std::make_shared<PingRequest>(),
        std::make_shared<PingResponse>(),
        std::make_shared<InitConnectionResponse>(),
        std::make_shared<LoginRequest>(),
        std::make_shared<SetUserSessionSettingsRequest>(),
        std::make_shared<SetUserSessionSettingsResponse>(),
        std::make_shared<DataSyncRequiredEvent>(),
        std::make_shared<ServerErrorEvent>(),
        std::make_shared<InitConnectionRequest>(),
        std::make_shared<ServerHealthRequest>(),
        std::make_shared<ServerHealthResponse>(),
        std::make_shared<PingScoresRequest>(),
        std::make_shared<PingTimesRequest>(),
        std::make_shared<SimulateServerCrashRequest>(),
        std::make_shared<SimulateServerCrashResponse>(),
        std::make_shared<LogoutRequest>(),
        std::make_shared<LogoutResponse>(),
        std::make_shared<SetIdleStateRequest>(),
        std::make_shared<SetIdleStateResponse>(),
        std::make_shared<SetPresenceStatusRequest>(),
        std::make_shared<SetPresenceStatusResponse>(),
        std::make_shared<LoginResponse>(),
        std::make_shared<PresenceStatusesRequest>(),
        std::make_shared<PresenceStatusesResponse>(),
        std::make_shared<PresenceStatusChangedEvent>(),
        std::make_shared<PingScoresResponse>(),
        std::make_shared<PingTimesResponse>(),
        std::make_shared<SetPushNotificationEncryptionKeyRequest>(),
        std::make_shared<SetPushNotificationEncryptionKeyResponse>(),
        std::make_shared<RenewWebApiAccessTokenResponse>(),
        std::make_shared<UserSessionInfosRequest>(),
        std::make_shared<UserSessionInfosResponse>(),
        std::make_shared<DeleteUserSessionRequest>(),
        std::make_shared<DeleteUserSessionResponse>(),
        std::make_shared<UserSessionCreatedEvent>(),
        std::make_shared<UserSessionDeletedEvent>(),
        std::make_shared<UserSessionInfoUpdatedEvent>(),
    };
    messages += user_account_message_samples::nullMessages();
    messages += permission_option_message_samples::nullMessages();
    messages += room_message_samples::nullMessages();
    messages += text_message_message_samples::nullMessages();
    messages += media_message_samples::nullMessages();
    messages += attachment_message_samples::nullMessages();
    messages += sync_message_samples::nullMessages();
    return messages;
}

// "client_server_protocol::LogoutRequest" for an object of that class.
inline QString className(const client_server_protocol::NetworkMessage &message)
{
    int status = 0;
    char *name = abi::__cxa_demangle(typeid(message).name(), nullptr, nullptr, &status);
    const QString text = QString::fromUtf8(status == 0 ? name : typeid(message).name());
    std::free(name);
    return text;
}

} // namespace network_message_samples
