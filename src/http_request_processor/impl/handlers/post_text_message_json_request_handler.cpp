/*
 * Posts a top-level message into the room named in the path. createRequest builds a
 * CreateTextMessageRequest from the path id and the body's "content". createJsonResponse replaces
 * an OK base reply with createdTextMessageReply.
 */
#include "http_request_processor/impl/handlers/post_text_message_json_request_handler.h"

#include "client_server_protocol/text_message/create_text_message_request.h"
#include "http_request_processor/impl/handlers/created_text_message_reply.h"
#include "http_request_processor/impl/handlers/json_request_input.h"
#include "web_server_kit/http_server_core/http_request_context.h"

namespace http_request_processor_impl {

client_server_protocol::Request *PostTextMessageJsonRequestHandler::createRequest()
{
    qint64 roomId = 0;
    QString text;
    // A missing context, a path without a numeric id or a body that is not JSON returns null; an
    // empty "content" still goes through.
    if (!m_httpRequestContext || !jsonRequestPathId(*m_httpRequestContext->request(), &roomId)
        || !jsonRequestContentText(m_httpRequestContext->request()->body(), &text)) {
        return nullptr;
    }
    // Parent 0 marks a top-level message, where the comment route passes its parent's id.
    return new client_server_protocol::CreateTextMessageRequest(client_server_protocol::Request::nextRequestId(), roomId,
                                                                0, TextMessageType::Regular, TextMarkupType::TextPlain,
                                                                text, QByteArray());
}

JsonResponse PostTextMessageJsonRequestHandler::createJsonResponse(const client_server_protocol::Response &response)
{
    const JsonResponse reply = JsonRequestHandler::createJsonResponse(response);
    // Parent id 0 is used here too; error replies from the base pass through unchanged.
    return reply.isOk() ? createdTextMessageReply(response, 0, engine()) : reply;
}

} // namespace http_request_processor_impl
