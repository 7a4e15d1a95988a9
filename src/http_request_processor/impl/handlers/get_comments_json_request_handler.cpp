/*
 * Answers a message's comments by finding the message's room and asking for one page of messages
 * with that message as parent. createRequest stores the parsed query, which both responseToJson
 * and the pooled builder use. Either way the page is built by commentsPageReply, on this thread or
 * on the pool.
 */
#include "http_request_processor/impl/handlers/get_comments_json_request_handler.h"

#include "client_server_protocol/text_message/text_messages_in_room_response.h"
#include "engine/engine.h"
#include "engine/text_message_engine.h"
#include "http_request_processor/impl/handlers/json_request_input.h"
#include "http_request_processor/impl/handlers/text_messages_page_json.h"
#include "kestro_server_core/kestro_server.h"
#include "persistent_data_entities/text_message/text_message.h"
#include "web_server_kit/http_server_core/http_request_context.h"

namespace http_request_processor_impl {

namespace get_comments_json_request_handler {

QJsonObject commentsPageReply(const client_server_protocol::Response &response, const TextMessageQuery &query)
{
    const auto *page = dynamic_cast<const client_server_protocol::TextMessagesInRoomResponse *>(&response);
    // A response of another type still yields the full shape, with zero ids and no messages.
    if (!page) {
        return QJsonObject{{QStringLiteral("roomId"), 0},
                           {QStringLiteral("parentMessageId"), 0},
                           {QStringLiteral("messages"), QJsonArray()}};
    }
    const TextMessagesPageJson pageJson(*page, query);
    QJsonObject reply{{QStringLiteral("roomId"), page->roomId()},
                      {QStringLiteral("parentMessageId"), page->parentMessageId()},
                      {QStringLiteral("messages"), pageJson.messages(true)}};
    pageJson.addNextCursor(&reply);
    return reply;
}

} // namespace get_comments_json_request_handler

client_server_protocol::Request *GetCommentsJsonRequestHandler::createRequest()
{
    qint64 textMessageId = 0;
    // No context, or a path whose id does not parse, gives no request.
    if (!m_httpRequestContext || !jsonRequestPathId(*m_httpRequestContext->request(), &textMessageId)) {
        return nullptr;
    }
    KestroServer *kestroServer = server();
    // Without a server the room is 0; a message that cannot be found also yields room 0, as the
    // header states.
    const qint64 roomId =
        kestroServer ? kestroServer->engine()->textMessageEngine()->findTextMessageByTextMessageId(textMessageId).roomId()
                     : 0;
    m_query = TextMessageQuery::fromRequest(*m_httpRequestContext->request(), false);
    return new client_server_protocol::TextMessagesInRoomRequest(0, roomId, textMessageId, m_query.cursor,
                                                                 m_query.selectionLimit(), m_query.direction);
}

QJsonObject GetCommentsJsonRequestHandler::responseToJson(const client_server_protocol::Response &response)
{
    return get_comments_json_request_handler::commentsPageReply(response, m_query);
}

JsonRequestHandler::PooledReply
GetCommentsJsonRequestHandler::pooledReply(const client_server_protocol::Response &response) const
{
    const auto *page = dynamic_cast<const client_server_protocol::TextMessagesInRoomResponse *>(&response);
    if (!page) {
        return {};
    }
    // The builder captures a copy of the query, so it does not depend on this handler when it runs
    // on the pool. The page's byte size is passed along with it.
    return {[query = m_query](const client_server_protocol::Response &pooled) {
                return get_comments_json_request_handler::commentsPageReply(pooled, query);
            },
            TextMessagesPageJson(*page, m_query).bytes()};
}

} // namespace http_request_processor_impl
