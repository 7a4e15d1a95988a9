/*
 * Decides the HTTP outcome of a message creation by looking for the stored message in the engine
 * rather than trusting the response alone. The parent is only consulted when the message is
 * missing.
 */
#include "http_request_processor/impl/handlers/created_text_message_reply.h"

#include "client_server_protocol/text_message/create_text_message_response.h"
#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/text_message_engine.h"
#include "persistent_data_entities/text_message/text_message.h"

namespace http_request_processor_impl {

JsonResponse createdTextMessageReply(const client_server_protocol::Response &response, qint64 parentTextMessageId,
                                     Engine *engine)
{
    const auto *created = dynamic_cast<const client_server_protocol::CreateTextMessageResponse *>(&response);
    if (!created) {
        return JsonResponse::internalServerError(QStringLiteral("CreateTextMessageResponse is null"));
    }
    // Without an engine nothing can be checked, so the reply is 200.
    if (!engine) {
        return JsonResponse();
    }
    TextMessageEngine *textMessages = engine->textMessageEngine();
    if (!textMessages->findTextMessageByTextMessageId(created->createdTextMessageId()).isNull()) {
        return JsonResponse();
    }
    // A parentTextMessageId of 0, as CreateTextMessageTask passes, skips this check and falls
    // through to the generic 400.
    if (parentTextMessageId > 0 && textMessages->findTextMessageByTextMessageId(parentTextMessageId).isInDiscussion()) {
        return JsonResponse::badRequest(EngineError::topLevelTextMessageExpected(parentTextMessageId));
    }
    return JsonResponse::badRequest(QStringLiteral("The text message was refused and not stored."));
}

} // namespace http_request_processor_impl
