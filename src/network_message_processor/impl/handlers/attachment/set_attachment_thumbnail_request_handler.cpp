#include "network_message_processor/impl/request_handler_declarations.h"

#include "attachment_file_storage/attachment_file_storage.h"
#include "engine/attachment_engine.h"
#include "engine/engine.h"
#include "engine/engine_error.h"
#include "kestro_server_core/kestro_server.h"
#include "network_message_processor/impl/handlers/attachment/attachment_record_copy.h"

#include <QtCore/QDebug>

namespace network_message_processor_impl {

// Stores the thumbnail bytes as sent and marks the attachment as having one;
// always answers without error.
client_server_protocol::Response *SetAttachmentThumbnailRequestHandler::handle()
{
    AttachmentEngine *attachments = server()->engine()->attachmentEngine();
    const qint64 attachmentId = m_request.attachmentId();
    const Attachment attachment = attachments->findAttachmentByAttachmentId(attachmentId);
    if (attachment.isNull()) {
        qCritical().noquote() << EngineError::attachmentNotFound(attachmentId);
    } else if (AttachmentFileStorage::instance(server())->writeAttachmentThumbnail(attachmentId,
                                                                                   m_request.thumbnailImageData())) {
        attachments->updateAttachment(AttachmentRecordCopy(attachment).setHasThumbnail(true).record());
    } else {
        qCritical() << "Cannot set attachment thumbnail";
    }
    return new client_server_protocol::SetAttachmentThumbnailResponse(m_request.requestId(),
                                                                      client_server_protocol::ResponseError());
}

} // namespace network_message_processor_impl
