/*
 * Turns DELETE messages/<id> into a protocol delete request. Afterwards it checks the engine, so a
 * protocol answer without an error still becomes a 500 if the message can still be found.
 */
#include "http_request_processor/impl/handlers/delete_text_message_json_request_handler.h"

#include "client_server_protocol/text_message/delete_text_message_request.h"
#include "engine/engine.h"
#include "engine/text_message_engine.h"
#include "http_request_processor/impl/handlers/json_request_input.h"
#include "persistent_data_entities/text_message/text_message.h"
#include "web_server_kit/http_server_core/http_request_context.h"

namespace http_request_processor_impl {

client_server_protocol::Request *DeleteTextMessageJsonRequestHandler::createRequest()
{
    // No context, or a path whose id does not parse, gives no request at all.
    if (!m_httpRequestContext || !jsonRequestPathId(*m_httpRequestContext->request(), &m_textMessageId)) {
        return nullptr;
    }
    return new client_server_protocol::DeleteTextMessageRequest(client_server_protocol::Request::nextRequestId(),
                                                                m_textMessageId);
}

JsonResponse DeleteTextMessageJsonRequestHandler::createJsonResponse(const client_server_protocol::Response &response)
{
    const JsonResponse reply = JsonRequestHandler::createJsonResponse(response);
    Engine *kestroEngine = engine();
    // The check only runs when there is an engine; without one, the base reply stands.
    if (reply.isOk() && kestroEngine
        && !kestroEngine->textMessageEngine()->findTextMessageByTextMessageId(m_textMessageId).isNull()) {
        return JsonResponse::internalServerError(
            QStringLiteral("The text message was not deleted: textMessageId=%1.").arg(m_textMessageId));
    }
    return reply;
}

JsonResponse DeleteTextMessageJsonRequestHandler::missingTargetReply(const QString &)
{
    // The default reply is the same 200 a successful delete gets.
    return JsonResponse();
}

} // namespace http_request_processor_impl
