#include "http_request_processor/impl/handlers/get_users_json_request_handler.h"

#include "client_server_protocol/administration_and_options/users_to_rooms_chart_request.h"
#include "client_server_protocol/administration_and_options/users_to_rooms_chart_response.h"
#include "engine/engine.h"
#include "engine/user_engine.h"
#include "http_request_processor/impl/json_forms.h"
#include "kestro_server_core/kestro_server.h"
#include "permission_watchers/administration/user_set_for_requester.h"
#include "persistent_data_entities/entity_ids/flat_set.h"
#include "persistent_data_entities/user/user_set.h"

namespace http_request_processor_impl {

client_server_protocol::Request *GetUsersJsonRequestHandler::createRequest()
{
    return new client_server_protocol::UsersToRoomsChartRequest(0, QByteArray());
}

QJsonObject GetUsersJsonRequestHandler::responseToJson(const client_server_protocol::Response &response)
{
    const auto *chartResponse = dynamic_cast<const client_server_protocol::UsersToRoomsChartResponse *>(&response);
    KestroServer *kestroServer = server();
    QJsonArray users;
    if (chartResponse && kestroServer) {
        Engine *engine = kestroServer->engine();
        const FlatSet<qint64> userIds(chartResponse->chart().userIdToLastModifiedPairs().keys());
        UserSet visibleUsers = engine->userEngine()->selectUsersByUserIds(userIds);
        // The same details hidden as in the protocol's user records.
        UserSetForRequester::strip(&visibleUsers, m_userId, engine);
        for (const User &user : visibleUsers) {
            users.append(userToJson(user));
        }
    }
    return QJsonObject{{QStringLiteral("users"), users}};
}

} // namespace http_request_processor_impl
