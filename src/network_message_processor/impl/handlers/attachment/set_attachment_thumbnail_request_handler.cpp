/*
 * Stores a client's thumbnail for an attachment in two steps: the bytes go to the file storage
 * first, then the record is updated to flag that a thumbnail exists. Because the write comes
 * first, the flag is raised only after the bytes were stored. If the later update is refused, the
 * bytes stay in storage while the record keeps its old flag.
 */
#include "network_message_processor/impl/request_handler_declarations.h"

#include "attachment_file_storage/attachment_file_storage.h"
#include "engine/attachment_engine.h"
#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/engine_refusal_watch.h"
#include "kestro_server_core/kestro_server.h"
#include "network_message_processor/impl/handlers/attachment/attachment_record_copy.h"

#include <QtCore/QDebug>

namespace network_message_processor_impl {

// Stores the thumbnail bytes as sent and marks the attachment as having one.
client_server_protocol::Response *SetAttachmentThumbnailRequestHandler::handle()
{
    using client_server_protocol::ResponseError;
    using client_server_protocol::SetAttachmentThumbnailResponse;
    AttachmentEngine *attachments = server()->engine()->attachmentEngine();
    const qint64 attachmentId = m_request.attachmentId();
    const Attachment attachment = attachments->findAttachmentByAttachmentId(attachmentId);
    if (attachment.isNull()) {
        // The same text is logged and sent, so the server log matches what the client saw.
        const QString text = EngineError::attachmentNotFound(attachmentId);
        qWarning().noquote() << text;
        return new SetAttachmentThumbnailResponse(m_request.requestId(), ResponseError(text));
    }
    // A storage failure is reported with the ServerError code, unlike the other errors here, which
    // pass only text.
    if (!AttachmentFileStorage::instance(server())->writeAttachmentThumbnail(attachmentId,
                                                                             m_request.thumbnailImageData())) {
        qCritical() << "Cannot set attachment thumbnail";
        return new SetAttachmentThumbnailResponse(
            m_request.requestId(),
            ResponseError(client_server_protocol::ResponseErrorCode::ServerError,
                          QStringLiteral("Cannot store the attachment thumbnail.")));
    }
    const EngineRefusalWatch refusals;
    // Only the thumbnail flag and the modification time differ from the stored record.
    attachments->updateAttachment(AttachmentRecordCopy(attachment).setHasThumbnail(true).record());
    if (refusals.isRefused()) {
        return new SetAttachmentThumbnailResponse(m_request.requestId(), ResponseError(refusals.text()));
    }
    return new SetAttachmentThumbnailResponse(m_request.requestId(), ResponseError());
}

} // namespace network_message_processor_impl
