#pragma once

#include "client_server_protocol/src/data_sync_required_event.h"
#include "client_server_protocol/src/handshake_request.h"
#include "client_server_protocol/src/handshake_response.h"
#include "client_server_protocol/src/init_connection_request.h"
#include "client_server_protocol/src/init_connection_response.h"
#include "client_server_protocol/src/login_request.h"
#include "client_server_protocol/src/logout_request.h"
#include "client_server_protocol/src/network_message.h"
#include "client_server_protocol/src/ping_request.h"
#include "client_server_protocol/src/ping_response.h"
#include "client_server_protocol/src/ping_scores_request.h"
#include "client_server_protocol/src/ping_times_request.h"
#include "client_server_protocol/src/server_error_event.h"
#include "client_server_protocol/src/server_health_request.h"
#include "client_server_protocol/src/server_health_response.h"
#include "client_server_protocol/src/set_idle_state_request.h"
#include "client_server_protocol/src/set_presence_status_request.h"
#include "client_server_protocol/src/set_user_session_settings_request.h"
#include "client_server_protocol/src/simulate_server_crash_request.h"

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

// One message of every built class, with every field set, and a null one of
// each. Adding a class adds its sample here; a test checks that every built row
// of the type list has one.
inline QList<std::shared_ptr<client_server_protocol::NetworkMessage>> filledMessages()
{
    using namespace client_server_protocol;
    const ResponseError error(ResponseErrorCode::ServerError, QStringLiteral("disk full"));
    return {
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
    };
}

inline QList<std::shared_ptr<client_server_protocol::NetworkMessage>> nullMessages()
{
    using namespace client_server_protocol;
    return {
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
    };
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
