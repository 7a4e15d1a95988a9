/*
 * Creates a comment. createRequest reads the parent id from the path and the text from the body,
 * looks up the parent's room through the engine and builds a CreateTextMessageRequest.
 * createJsonResponse keeps the base reply on failure and, when that reply is OK, answers through
 * createdTextMessageReply with the parent id.
 */
#include "http_request_processor/impl/handlers/post_comment_json_request_handler.h"

#include "client_server_protocol/text_message/create_text_message_request.h"
#include "engine/engine.h"
#include "engine/text_message_engine.h"
#include "http_request_processor/impl/handlers/created_text_message_reply.h"
#include "http_request_processor/impl/handlers/json_request_input.h"
#include "kestro_server_core/kestro_server.h"
#include "persistent_data_entities/text_message/text_message.h"
#include "web_server_kit/http_server_core/http_request_context.h"

namespace http_request_processor_impl {

client_server_protocol::Request *PostCommentJsonRequestHandler::createRequest()
{
    QString text;
    // The parent id is stored on the handler because createJsonResponse needs it later; a path
    // without an id or a body that is not JSON returns null.
    if (!m_httpRequestContext || !jsonRequestPathId(*m_httpRequestContext->request(), &m_parentTextMessageId)
        || !jsonRequestContentText(m_httpRequestContext->request()->body(), &text)) {
        return nullptr;
    }
    // The comment goes into the parent's room, whatever room the client has in mind.
    KestroServer *kestroServer = server();
    // Without a server the room id is 0.
    const qint64 roomId = kestroServer ? kestroServer->engine()
                                             ->textMessageEngine()
                                             ->findTextMessageByTextMessageId(m_parentTextMessageId)
                                             .roomId()
                                       : 0;
    // Unlike the GET handlers, which pass 0, this request takes a fresh id from nextRequestId().
    return new client_server_protocol::CreateTextMessageRequest(client_server_protocol::Request::nextRequestId(), roomId,
                                                                m_parentTextMessageId, TextMessageType::Regular,
                                                                TextMarkupType::TextPlain, text, QByteArray());
}

JsonResponse PostCommentJsonRequestHandler::createJsonResponse(const client_server_protocol::Response &response)
{
    const JsonResponse reply = JsonRequestHandler::createJsonResponse(response);
    // Only an OK base reply is replaced; an error reply from the base passes through unchanged.
    return reply.isOk() ? createdTextMessageReply(response, m_parentTextMessageId, engine()) : reply;
}

} // namespace http_request_processor_impl
