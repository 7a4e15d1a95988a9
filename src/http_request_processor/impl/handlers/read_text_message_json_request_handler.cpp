#include "http_request_processor/impl/handlers/read_text_message_json_request_handler.h"

#include "client_server_protocol/text_message/set_text_messages_read_timestamps_request.h"
#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/text_message_engine.h"
#include "engine/user_to_room_relation_engine.h"
#include "http_request_processor/impl/handlers/json_request_input.h"
#include "persistent_data_entities/room/user_to_room_relation.h"
#include "persistent_data_entities/text_message/text_message.h"
#include "web_server_kit/http_server_core/http_request_context.h"

namespace http_request_processor_impl {

client_server_protocol::Request *ReadTextMessageJsonRequestHandler::createRequest()
{
    if (!m_httpRequestContext || !jsonRequestPathId(*m_httpRequestContext->request(), &m_textMessageId)) {
        return nullptr;
    }
    // Without read times the protocol handler records the current time.
    return new client_server_protocol::SetTextMessagesReadTimestampsRequest(
        client_server_protocol::Request::nextRequestId(), QList<qint64>{m_textMessageId}, QList<qint64>());
}

JsonResponse ReadTextMessageJsonRequestHandler::createJsonResponse(const client_server_protocol::Response &response)
{
    const JsonResponse reply = JsonRequestHandler::createJsonResponse(response);
    Engine *kestroEngine = engine();
    if (!kestroEngine) {
        return reply;
    }
    // The protocol answer carries the engine's refusal of a read mark it
    // could not store; a missing message and a room the reader is not in
    // keep their own statuses here.
    const TextMessage textMessage = kestroEngine->textMessageEngine()->findTextMessageByTextMessageId(m_textMessageId);
    if (textMessage.isNull()) {
        return JsonResponse(HttpResponseStatusCode(404), EngineError::textMessageNotFound(m_textMessageId));
    }
    if (kestroEngine->userToRoomRelationEngine()
            ->findUserToRoomRelationByUserIdAndRoomId(m_userId, textMessage.roomId())
            .isNull()) {
        return JsonResponse(HttpResponseStatusCode(403),
                            EngineError::userToRoomRelationNotFound(m_userId, textMessage.roomId()));
    }
    return reply;
}

} // namespace http_request_processor_impl
