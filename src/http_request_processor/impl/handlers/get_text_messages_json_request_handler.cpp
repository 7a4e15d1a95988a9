/*
 * Lists one page of a room's messages. createRequest reads the room id from the path and the
 * paging from the query, keeps the query in m_query and asks for a TextMessagesInRoomRequest. The
 * answer is shaped by messagesPageReply, either inline through responseToJson or through the
 * closure that pooledReply hands back. Both routes share that one builder, so their JSON is the
 * same.
 */
#include "http_request_processor/impl/handlers/get_text_messages_json_request_handler.h"

#include "client_server_protocol/text_message/text_messages_in_room_response.h"
#include "http_request_processor/impl/handlers/json_request_input.h"
#include "http_request_processor/impl/handlers/text_messages_page_json.h"
#include "web_server_kit/http_server_core/http_request_context.h"

namespace http_request_processor_impl {

namespace get_text_messages_json_request_handler {

QJsonObject messagesPageReply(const client_server_protocol::Response &response, const TextMessageQuery &query)
{
    // A response of any other type still gives a well-formed reply, room 0 with no messages,
    // rather than failing.
    const auto *page = dynamic_cast<const client_server_protocol::TextMessagesInRoomResponse *>(&response);
    if (!page) {
        return QJsonObject{{QStringLiteral("roomId"), 0}, {QStringLiteral("messages"), QJsonArray()}};
    }
    const TextMessagesPageJson pageJson(*page, query);
    QJsonObject reply{{QStringLiteral("roomId"), page->roomId()},
                      {QStringLiteral("messages"), pageJson.messages(false)}};
    pageJson.addNextCursor(&reply);
    return reply;
}

} // namespace get_text_messages_json_request_handler

client_server_protocol::Request *GetTextMessagesJsonRequestHandler::createRequest()
{
    qint64 roomId = 0;
    if (!m_httpRequestContext || !jsonRequestPathId(*m_httpRequestContext->request(), &roomId)) {
        return nullptr;
    }
    // Passing true lets the "parent" parameter choose whose comments are listed; without it,
    // parent stays 0.
    m_query = TextMessageQuery::fromRequest(*m_httpRequestContext->request(), true);
    // Asks for selectionLimit(), one more than the page lists, so the extra message tells whether
    // the listing goes on; the request id is 0.
    return new client_server_protocol::TextMessagesInRoomRequest(0, roomId, m_query.parentTextMessageId, m_query.cursor,
                                                                 m_query.selectionLimit(), m_query.direction);
}

QJsonObject GetTextMessagesJsonRequestHandler::responseToJson(const client_server_protocol::Response &response)
{
    return get_text_messages_json_request_handler::messagesPageReply(response, m_query);
}

JsonRequestHandler::PooledReply
GetTextMessagesJsonRequestHandler::pooledReply(const client_server_protocol::Response &response) const
{
    const auto *page = dynamic_cast<const client_server_protocol::TextMessagesInRoomResponse *>(&response);
    if (!page) {
        // Any other response type returns a default PooledReply.
        return {};
    }
    // The closure captures the query by value, so it does not read m_query from the handler when
    // it runs; the page's byte count goes with it.
    return {[query = m_query](const client_server_protocol::Response &pooled) {
                return get_text_messages_json_request_handler::messagesPageReply(pooled, query);
            },
            TextMessagesPageJson(*page, m_query).bytes()};
}

} // namespace http_request_processor_impl
