/*
 * Builds a DeleteTextMessageRequest for the message id taken from the request path.
 */
#include "http_request_processor/src/impl/handlers/delete_text_message_json_request_handler.h"

#include "client_server_protocol/src/delete_text_message_request.h"
#include "http_request_processor/src/impl/handlers/json_request_input.h"
#include "web_server_kit/http_server_core/src/http_request_context.h"

namespace http_request_processor_impl {

client_server_protocol::Request *DeleteTextMessageJsonRequestHandler::createRequest()
{
    qint64 textMessageId = 0;
    // Without a request context or a readable path id, no request is built and nullptr is
    // returned. The body is never read.
    if (!m_httpRequestContext || !jsonRequestPathId(*m_httpRequestContext->request(), &textMessageId)) {
        return nullptr;
    }
    return new client_server_protocol::DeleteTextMessageRequest(client_server_protocol::Request::nextRequestId(),
                                                                textMessageId);
}

} // namespace http_request_processor_impl
