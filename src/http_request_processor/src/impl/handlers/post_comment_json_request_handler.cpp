/*
 * Turns a comment post into a CreateTextMessageRequest: the parent id comes from the path, the
 * text from the body and the room from the parent message.
 */
#include "http_request_processor/src/impl/handlers/post_comment_json_request_handler.h"

#include "client_server_protocol/src/create_text_message_request.h"
#include "engine/src/engine.h"
#include "engine/src/text_message_engine.h"
#include "http_request_processor/src/impl/handlers/json_request_input.h"
#include "kestro_server_core/src/kestro_server.h"
#include "persistent_data_entities/src/text_message/text_message.h"
#include "web_server_kit/http_server_core/src/http_request_context.h"

namespace http_request_processor_impl {

client_server_protocol::Request *PostCommentJsonRequestHandler::createRequest()
{
    qint64 parentTextMessageId = 0;
    QString text;
    // Returns nullptr when the context is missing, the path has no id or the body yields no text.
    if (!m_httpRequestContext || !jsonRequestPathId(*m_httpRequestContext->request(), &parentTextMessageId)
        || !jsonRequestContentText(m_httpRequestContext->request()->body(), &text)) {
        return nullptr;
    }
    // The comment goes into the parent's room, whatever room the client has in mind.
    KestroServer *kestroServer = server();
    // With no server, the room id falls to 0.
    const qint64 roomId = kestroServer ? kestroServer->engine()
                                             ->textMessageEngine()
                                             ->findTextMessageByTextMessageId(parentTextMessageId)
                                             .roomId()
                                       : 0;
    // The comment is sent as a regular plain-text message with the parent id set and an empty byte
    // array as the last argument.
    return new client_server_protocol::CreateTextMessageRequest(client_server_protocol::Request::nextRequestId(), roomId,
                                                                parentTextMessageId, TextMessageType::Regular,
                                                                TextMarkupType::TextPlain, text, QByteArray());
}

} // namespace http_request_processor_impl
