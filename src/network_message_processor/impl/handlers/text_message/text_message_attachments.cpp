/*
 * Gathers the attachments of a set of messages with one engine query per message, appending each
 * message's attachments in the set's order. An empty set of messages gives an empty attachment
 * set.
 */
#include "network_message_processor/impl/handlers/text_message/text_message_attachments.h"

#include "engine/attachment_engine.h"

namespace network_message_processor_impl {

AttachmentSet attachmentsOfTextMessages(AttachmentEngine *attachmentEngine, const TextMessageSet &textMessages)
{
    QList<Attachment> attachments;
    for (const TextMessage &textMessage : textMessages) {
        attachments.append(attachmentEngine->selectAttachmentsByTextMessageId(textMessage.textMessageId()).attachments());
    }
    return AttachmentSet(attachments);
}

} // namespace network_message_processor_impl
