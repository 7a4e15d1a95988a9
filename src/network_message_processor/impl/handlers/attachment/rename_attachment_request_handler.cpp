/*
 * Renames an attachment record: it looks the record up, normalises the requested name, and writes
 * back a copy through AttachmentRecordCopy so that only the name and the modification time change.
 * The checks run in order (existence, then name), and each failure answers an error before the
 * engine's update is reached.
 */
#include "network_message_processor/impl/request_handler_declarations.h"

#include "attachment_file_storage/attachment_file_storage.h"
#include "engine/attachment_engine.h"
#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/engine_refusal_watch.h"
#include "kestro_server_core/kestro_server.h"
#include "network_message_processor/impl/handlers/attachment/attachment_record_copy.h"

namespace network_message_processor_impl {

// Gives the attachment a new, trimmed, non-blank file name.
client_server_protocol::Response *RenameAttachmentRequestHandler::handle()
{
    using client_server_protocol::RenameAttachmentResponse;
    using client_server_protocol::ResponseError;
    AttachmentEngine *attachments = server()->engine()->attachmentEngine();
    const Attachment attachment = attachments->findAttachmentByAttachmentId(m_request.attachmentId());
    if (attachment.isNull()) {
        return new RenameAttachmentResponse(m_request.requestId(),
                                            ResponseError(EngineError::attachmentNotFound(m_request.attachmentId())));
    }
    // Leading and trailing whitespace is dropped before the blank check, so "  " is refused and "
    // report.pdf " is stored as "report.pdf".
    const QString fileName = m_request.attachmentFileName().trimmed();
    if (fileName.isEmpty()) {
        return new RenameAttachmentResponse(m_request.requestId(),
                                            ResponseError(QStringLiteral("Attachment filename cannot be empty")));
    }
    const EngineRefusalWatch refusals;
    // Every other field comes from the stored record, so a rename cannot change the state, the
    // checksum or the thumbnail flag.
    attachments->updateAttachment(AttachmentRecordCopy(attachment).setFileName(fileName).record());
    if (refusals.isRefused()) {
        return new client_server_protocol::RenameAttachmentResponse(
            m_request.requestId(), client_server_protocol::ResponseError(refusals.text()));
    }
    return new RenameAttachmentResponse(m_request.requestId(), ResponseError());
}

} // namespace network_message_processor_impl
