/*
 * Removes one attachment and then tidies the text message it belonged to. The message is read
 * before the deletion because afterwards the attachment no longer leads to it. An
 * EngineRefusalWatch opened just before the engine call turns an engine refusal into the
 * response's error text, and the follow-up on the message runs only when the deletion was not
 * refused.
 */
#include "network_message_processor/impl/request_handler_declarations.h"

#include "attachment_file_storage/attachment_file_storage.h"
#include "client_server_protocol/text_message/delete_text_message_request.h"
#include "engine/attachment_engine.h"
#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/engine_refusal_watch.h"
#include "engine/text_message_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "network_message_processor/permission_checker.h"
#include "persistent_data_entities/attachment/attachment.h"
#include "persistent_data_entities/attachment/attachment_set.h"
#include "persistent_data_entities/text_message/text_message.h"

namespace network_message_processor_impl {

// Deletes the attachment (its files follow the engine's event) and then its
// text message when that is left without text and attachments and the
// requester may delete it; otherwise marks the message changed.
client_server_protocol::Response *DeleteAttachmentRequestHandler::handle()
{
    using client_server_protocol::DeleteAttachmentResponse;
    using client_server_protocol::ResponseError;
    Engine *engine = server()->engine();
    AttachmentEngine *attachments = engine->attachmentEngine();
    TextMessageEngine *textMessages = engine->textMessageEngine();
    const Attachment attachment = attachments->findAttachmentByAttachmentId(m_request.attachmentId());
    if (attachment.isNull()) {
        return new DeleteAttachmentResponse(m_request.requestId(),
                                            ResponseError(EngineError::attachmentNotFound(m_request.attachmentId())));
    }
    // Fetched before deleteAttachment because the attachment's textMessageId is the only link to
    // the message; a null message (already gone) skips the follow-up below.
    TextMessage textMessage = textMessages->findTextMessageByTextMessageId(attachment.textMessageId());
    const EngineRefusalWatch refusals;
    attachments->deleteAttachment(attachment.attachmentId());
    if (refusals.isRefused()) {
        return new DeleteAttachmentResponse(m_request.requestId(), ResponseError(refusals.text()));
    }
    if (!textMessage.isNull()) {
        // Reuses the delete-message permission rules by checking a DeleteTextMessageRequest built
        // here with request id 0; only whether it is granted is used.
        const bool mayDeleteTextMessage =
            PermissionChecker(userId(), engine)
                .checkPermission(client_server_protocol::DeleteTextMessageRequest(0, textMessage.textMessageId()))
                .isGranted();
        // Queried after the deletion, so the removed attachment is no longer counted; a message
        // with no text and one file has none left and qualifies for deletion.
        const bool hasAttachmentsLeft =
            !attachments->selectAttachmentsByTextMessageId(textMessage.textMessageId()).isEmpty();
        if (textMessage.text().isEmpty() && !hasAttachmentsLeft && mayDeleteTextMessage) {
            textMessages->deleteTextMessage(textMessage.textMessageId());
        } else {
            textMessage.touch(userId());
            textMessages->updateTextMessage(textMessage);
        }
    }
    return new DeleteAttachmentResponse(m_request.requestId(), ResponseError());
}

} // namespace network_message_processor_impl
