/*
 * Picks the text message that a new attachment is added to, from the request's text message id, by
 * asking the engine's text message store.
 */
#include "network_message_processor/impl/attachment_target_text_message.h"

#include "client_server_protocol/attachment/create_attachment_request.h"
#include "engine/engine.h"
#include "engine/text_message_engine.h"

namespace network_message_processor_impl {

TextMessage attachmentTargetTextMessage(const client_server_protocol::CreateAttachmentRequest &request,
                                        qint64 requesterUserId, Engine *engine)
{
    TextMessageEngine *textMessages = engine->textMessageEngine();
    // For any id other than -1, the message is looked up by its id alone; the request's room takes
    // part only in the -1 case.
    if (request.textMessageId() == -1) {
        return textMessages->lastTextMessageByUserIdAndRoomId(requesterUserId, request.roomId());
    }
    return textMessages->findTextMessageByTextMessageId(request.textMessageId());
}

} // namespace network_message_processor_impl
