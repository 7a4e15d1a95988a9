/*
 * Lists rooms from the users-to-rooms chart. createRequest remembers the list cursor and asks for
 * the whole chart. responseToJson pages the chart's room ids with JsonListPage, and the read
 * callback loads each room with its display name and the requester's unread count. The page's size
 * is kept in m_replyBytes.
 */
#include "http_request_processor/impl/handlers/get_rooms_json_request_handler.h"

#include "client_server_protocol/administration_and_options/users_to_rooms_chart_request.h"
#include "client_server_protocol/administration_and_options/users_to_rooms_chart_response.h"
#include "engine/engine.h"
#include "engine/room_engine.h"
#include "engine/text_message_engine.h"
#include "http_request_processor/impl/handlers/json_list_page.h"
#include "http_request_processor/impl/handlers/json_request_input.h"
#include "http_request_processor/impl/json_forms.h"
#include "kestro_server_core/kestro_server.h"
#include "permission_watchers/room_display_names/rooms_display_names_watcher.h"
#include "persistent_data_entities/entity_ids/flat_set.h"
#include "persistent_data_entities/room/room_set.h"
#include "persistent_data_entities/summary/unread_text_messages_summary.h"
#include "web_server_kit/http_server_core/http_request_context.h"

namespace http_request_processor_impl {

client_server_protocol::Request *GetRoomsJsonRequestHandler::createRequest()
{
    if (m_httpRequestContext) {
        // Without a context the cursor stays 0.
        m_cursor = jsonRequestListCursor(*m_httpRequestContext->request());
    }
    // An empty checksum never matches, so the whole chart comes back.
    return new client_server_protocol::UsersToRoomsChartRequest(0, QByteArray());
}

QJsonObject GetRoomsJsonRequestHandler::responseToJson(const client_server_protocol::Response &response)
{
    const auto *chartResponse = dynamic_cast<const client_server_protocol::UsersToRoomsChartResponse *>(&response);
    KestroServer *kestroServer = server();
    // Starts as an empty list, which is the whole reply when the response is of another type or
    // there is no server.
    QJsonObject reply{{QStringLiteral("rooms"), QJsonArray()}};
    if (chartResponse && kestroServer) {
        Engine *engine = kestroServer->engine();
        // Read once for all rooms, so each room's count is a lookup in this summary.
        const UnreadTextMessagesSummary unread = engine->textMessageEngine()->unreadTextMessagesSummaryByUserId(m_userId);
        RoomsDisplayNamesWatcher *displayNames = RoomsDisplayNamesWatcher::instance(engine);
        // JsonListPage calls this with a list of ids. It loads those rooms in one select and pairs
        // each room id with its JSON form.
        const auto read = [this, engine, &unread, displayNames](const QList<qint64> &ids) {
            QList<QPair<qint64, QJsonObject>> rooms;
            for (const Room &room : engine->roomEngine()->selectRoomsByRoomIds(FlatSet<qint64>(ids))) {
                rooms.append({room.roomId(),
                              roomToJson(room, displayNames->roomDisplayName(room.roomId(), m_userId),
                                         unread.unreadTextMessageCount(room.roomId()))});
            }
            return rooms;
        };
        // The chart's ids are in ascending order.
        const JsonListPage page(chartResponse->chart().roomIdToLastModifiedPairs().keys(), m_cursor, read);
        page.addTo(&reply, QStringLiteral("rooms"));
        m_replyBytes = page.bytes();
    }
    return reply;
}

} // namespace http_request_processor_impl
