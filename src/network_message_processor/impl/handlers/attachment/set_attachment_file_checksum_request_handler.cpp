/*
 * Records the checksum a client declares for an attachment's file and, in the same update, moves
 * the attachment into the upload state. A missing attachment, or one that already carries a
 * checksum, is answered with an error before anything is written, and an engine refusal of the
 * update is passed back as the error text.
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

// Stores the declared checksum once and opens the upload
// (UploadFromClientToServerInProgress).
client_server_protocol::Response *SetAttachmentFileChecksumRequestHandler::handle()
{
    using client_server_protocol::ResponseError;
    using client_server_protocol::SetAttachmentFileChecksumResponse;
    AttachmentEngine *attachments = server()->engine()->attachmentEngine();
    const Attachment attachment = attachments->findAttachmentByAttachmentId(m_request.attachmentId());
    if (attachment.isNull()) {
        return new SetAttachmentFileChecksumResponse(
            m_request.requestId(), ResponseError(QStringLiteral("Attachment not found by attachmentId.")));
    }
    // A non-empty stored checksum means one was set before; a second request is refused instead of
    // overwriting it, so the first declared value stays.
    if (!attachment.fileChecksum().isEmpty()) {
        return new SetAttachmentFileChecksumResponse(
            m_request.requestId(), ResponseError(QStringLiteral("Attachment already has checksum")));
    }
    const EngineRefusalWatch refusals;
    // The checksum and the state go into one record and are written by one update call, not two.
    attachments->updateAttachment(AttachmentRecordCopy(attachment)
                                      .setFileChecksum(m_request.attachmentFileChecksum())
                                      .setState(AttachmentState::UploadFromClientToServerInProgress)
                                      .record());
    if (refusals.isRefused()) {
        return new client_server_protocol::SetAttachmentFileChecksumResponse(
            m_request.requestId(), client_server_protocol::ResponseError(refusals.text()));
    }
    return new SetAttachmentFileChecksumResponse(m_request.requestId(), ResponseError());
}

} // namespace network_message_processor_impl
