/*
 * Creates an attachment record for the text message a CreateAttachmentRequest targets, then marks
 * that message as touched by the requester and stores it.
 */
#include "network_message_processor/src/impl/handlers/create_attachment_request_handler.h"

#include "client_server_protocol/src/create_attachment_response.h"
#include "attachment_file_storage/src/attachment_file_storage.h"
#include "engine/src/attachment_engine.h"
#include "engine/src/engine.h"
#include "engine/src/engine_error.h"
#include "kestro_server_core/src/kestro_server.h"
#include "network_message_processor/src/impl/attachment_target_text_message.h"
#include "engine/src/text_message_engine.h"
#include "persistent_data_entities/src/attachment/attachment.h"
#include "persistent_data_entities/src/text_message/text_message.h"

#include <QtCore/QDebug>

namespace network_message_processor_impl {

client_server_protocol::Response *CreateAttachmentRequestHandler::handle()
{
    Engine *engine = server()->engine();
    TextMessageEngine *textMessages = engine->textMessageEngine();
    // The target is resolved from the request and the requester; a null result ends the request
    // before anything is written.
    TextMessage textMessage = attachmentTargetTextMessage(m_request, userId(), engine);
    if (textMessage.isNull()) {
        qCritical() << "Attempt to create attachments for non-existent TextMessage.";
        // A failure is still answered with a CreateAttachmentResponse carrying a null Attachment,
        // not with an error response.
        return new client_server_protocol::CreateAttachmentResponse(m_request.requestId(), Attachment());
    }
    const Attachment attachment = engine->attachmentEngine()->createNewAttachment(
        textMessage.textMessageId(), m_request.fileName(), m_request.fileSize());
    if (attachment.isNull()) {
        qCritical() << "Cannot create Attachment.";
        return new client_server_protocol::CreateAttachmentResponse(m_request.requestId(), Attachment());
    }
    // The message is touched and saved only after the attachment exists, so a failed creation
    // leaves the message unchanged.
    textMessage.touch(userId());
    textMessages->updateTextMessage(textMessage);
    return new client_server_protocol::CreateAttachmentResponse(m_request.requestId(), attachment);
}

} // namespace network_message_processor_impl
