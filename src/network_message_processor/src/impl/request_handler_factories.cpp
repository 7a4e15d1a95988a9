#include "network_message_processor/src/impl/request_handler_factories.h"

#include "client_server_protocol/src/network_message_type.h"
#include "client_server_protocol/src/request.h"
#include "network_message_processor/src/impl/handlers/delete_user_session_request_handler.h"
#include "network_message_processor/src/impl/handlers/handshake_request_handler.h"
#include "network_message_processor/src/impl/handlers/init_connection_request_handler.h"
#include "network_message_processor/src/impl/handlers/login_request_handler.h"
#include "network_message_processor/src/impl/handlers/logout_request_handler.h"
#include "network_message_processor/src/impl/handlers/ping_request_handler.h"
#include "network_message_processor/src/impl/handlers/presence_statuses_request_handler.h"
#include "network_message_processor/src/impl/handlers/renew_web_api_access_token_request_handler.h"
#include "network_message_processor/src/impl/handlers/set_idle_state_request_handler.h"
#include "network_message_processor/src/impl/handlers/set_presence_status_request_handler.h"
#include "network_message_processor/src/impl/handlers/set_push_notification_encryption_key_request_handler.h"
#include "network_message_processor/src/impl/handlers/set_user_session_settings_request_handler.h"
#include "network_message_processor/src/impl/handlers/set_voip_device_token_request_handler.h"
#include "network_message_processor/src/impl/handlers/user_session_infos_request_handler.h"
#include "network_message_processor/src/impl/request_handler_table.h"

#include <array>

namespace network_message_processor_impl {

namespace {

#define NETWORK_MESSAGE_PROCESSOR_HANDLER_TYPE_ID(Name) client_server_protocol::NetworkMessageType::Name,
constexpr std::array kRequestHandlerFactoriesPreLoginTypes{
    NETWORK_MESSAGE_PROCESSOR_PRE_LOGIN_HANDLERS(NETWORK_MESSAGE_PROCESSOR_HANDLER_TYPE_ID)};
constexpr std::array kRequestHandlerFactoriesPostLoginTypes{
    NETWORK_MESSAGE_PROCESSOR_POST_LOGIN_HANDLERS(NETWORK_MESSAGE_PROCESSOR_HANDLER_TYPE_ID)};
#undef NETWORK_MESSAGE_PROCESSOR_HANDLER_TYPE_ID

// A request type has at most one handler: the two tables do not overlap.
constexpr bool requestHandlerFactoriesTablesAreDisjoint()
{
    for (const auto preLoginType : kRequestHandlerFactoriesPreLoginTypes) {
        for (const auto postLoginType : kRequestHandlerFactoriesPostLoginTypes) {
            if (preLoginType == postLoginType) {
                return false;
            }
        }
    }
    return true;
}
static_assert(requestHandlerFactoriesTablesAreDisjoint(), "a request type is in both handler tables");

// The type id alone selects the class, so the request is of that type's class.
RequestHandler *newRequestHandlerFromTable(const client_server_protocol::Request &request, bool isPreLogin)
{
#define NETWORK_MESSAGE_PROCESSOR_HANDLER_CASE(Name)   \
    case client_server_protocol::NetworkMessageType::Name: \
        return new Name##Handler(request);
    if (isPreLogin) {
        switch (request.type().value()) {
            NETWORK_MESSAGE_PROCESSOR_PRE_LOGIN_HANDLERS(NETWORK_MESSAGE_PROCESSOR_HANDLER_CASE)
        default:
            return nullptr;
        }
    }
    switch (request.type().value()) {
        NETWORK_MESSAGE_PROCESSOR_POST_LOGIN_HANDLERS(NETWORK_MESSAGE_PROCESSOR_HANDLER_CASE)
    default:
        return nullptr;
    }
#undef NETWORK_MESSAGE_PROCESSOR_HANDLER_CASE
}

} // namespace

RequestHandler *createPreLoginRequestHandler(const client_server_protocol::Request &request, KestroServer *server,
                                             const QByteArray &connectionId)
{
    RequestHandler *handler = newRequestHandlerFromTable(request, true);
    if (handler) {
        handler->init(-1, server, connectionId, QByteArray());
    }
    return handler;
}

RequestHandler *createPostLoginRequestHandler(const client_server_protocol::Request &request, qint64 userId,
                                              const QByteArray &userSessionId, KestroServer *server,
                                              const QByteArray &connectionId)
{
    RequestHandler *handler = newRequestHandlerFromTable(request, false);
    if (handler) {
        handler->init(userId, server, connectionId, userSessionId);
    }
    return handler;
}

} // namespace network_message_processor_impl
