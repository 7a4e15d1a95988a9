/*
 * Turns a request to mark one text message read into a protocol request. The message id comes from
 * the request path, and the list of read times is left empty.
 */
#include "http_request_processor/src/impl/handlers/read_text_message_json_request_handler.h"

#include "client_server_protocol/src/set_text_messages_read_timestamps_request.h"
#include "http_request_processor/src/impl/handlers/json_request_input.h"
#include "web_server_kit/http_server_core/src/http_request_context.h"

namespace http_request_processor_impl {

client_server_protocol::Request *ReadTextMessageJsonRequestHandler::createRequest()
{
    qint64 textMessageId = 0;
    // No context, or a path without a parseable id, gives null, and no protocol request is made.
    if (!m_httpRequestContext || !jsonRequestPathId(*m_httpRequestContext->request(), &textMessageId)) {
        return nullptr;
    }
    // Without read times the protocol handler records the current time.
    return new client_server_protocol::SetTextMessagesReadTimestampsRequest(
        client_server_protocol::Request::nextRequestId(), QList<qint64>{textMessageId}, QList<qint64>());
}

} // namespace http_request_processor_impl
