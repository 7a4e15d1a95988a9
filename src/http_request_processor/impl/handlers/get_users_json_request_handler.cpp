/*
 * Lists users one page at a time. createRequest keeps the list cursor and asks for the
 * users-to-rooms chart, whose keys supply the candidate ids. responseToJson feeds those ids to
 * JsonListPage, which calls a closure for each batch: the closure loads the users from the engine,
 * strips what the requester may not see and renders each with userToJson. The page's byte count is
 * stored in m_replyBytes.
 */
#include "http_request_processor/impl/handlers/get_users_json_request_handler.h"

#include "client_server_protocol/administration_and_options/users_to_rooms_chart_request.h"
#include "client_server_protocol/administration_and_options/users_to_rooms_chart_response.h"
#include "engine/engine.h"
#include "engine/user_engine.h"
#include "http_request_processor/impl/handlers/json_list_page.h"
#include "http_request_processor/impl/handlers/json_request_input.h"
#include "http_request_processor/impl/json_forms.h"
#include "kestro_server_core/kestro_server.h"
#include "permission_watchers/administration/user_set_for_requester.h"
#include "persistent_data_entities/entity_ids/flat_set.h"
#include "persistent_data_entities/user/user_set.h"
#include "web_server_kit/http_server_core/http_request_context.h"

namespace http_request_processor_impl {

client_server_protocol::Request *GetUsersJsonRequestHandler::createRequest()
{
    if (m_httpRequestContext) {
        // Without a request context the cursor stays 0, so the listing starts from the beginning.
        m_cursor = jsonRequestListCursor(*m_httpRequestContext->request());
    }
    return new client_server_protocol::UsersToRoomsChartRequest(0, QByteArray());
}

QJsonObject GetUsersJsonRequestHandler::responseToJson(const client_server_protocol::Response &response)
{
    const auto *chartResponse = dynamic_cast<const client_server_protocol::UsersToRoomsChartResponse *>(&response);
    KestroServer *kestroServer = server();
    QJsonObject reply{{QStringLiteral("users"), QJsonArray()}};
    // With another response type or no server, the reply stays {"users": []}.
    if (chartResponse && kestroServer) {
        Engine *engine = kestroServer->engine();
        const auto read = [this, engine](const QList<qint64> &ids) {
            // Ids without a user are absent from the set and so drop out of the page, as
            // JsonListPage::Read allows.
            UserSet visibleUsers = engine->userEngine()->selectUsersByUserIds(FlatSet<qint64>(ids));
            // The same details hidden as in the protocol's user records.
            UserSetForRequester::strip(&visibleUsers, m_userId, engine);
            // Each user's id is kept next to its JSON, so the page can set nextCursor to the last
            // id it took.
            QList<QPair<qint64, QJsonObject>> users;
            for (const User &user : visibleUsers) {
                users.append({user.userId(), userToJson(user)});
            }
            return users;
        };
        // The chart's ids are in ascending order.
        const JsonListPage page(chartResponse->chart().userIdToLastModifiedPairs().keys(), m_cursor, read);
        // Replaces the empty "users" array and adds nextCursor only when the listing goes on.
        page.addTo(&reply, QStringLiteral("users"));
        // The entries' byte size is recorded for the base handler.
        m_replyBytes = page.bytes();
    }
    return reply;
}

} // namespace http_request_processor_impl
