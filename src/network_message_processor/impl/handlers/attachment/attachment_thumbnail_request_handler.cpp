/*
 * Serves an attachment's thumbnail straight from the file storage without consulting the
 * attachment engine, so whether the attachment or its thumbnail exists is decided only by whether
 * the read succeeds.
 */
#include "network_message_processor/impl/request_handler_declarations.h"

#include "attachment_file_storage/attachment_file_storage.h"
#include "client_server_protocol/attachment/attachment_thumbnail_response.h"

namespace network_message_processor_impl {

// Reads the stored thumbnail bytes.
client_server_protocol::Response *AttachmentThumbnailRequestHandler::handle()
{
    using client_server_protocol::AttachmentThumbnailResponse;
    using client_server_protocol::ResponseError;
    const qint64 attachmentId = m_request.attachmentId();
    QByteArray imageData;
    // Any read failure, including a thumbnail that was never set, answers the same error with
    // empty bytes; the handler does not tell these cases apart.
    if (!AttachmentFileStorage::instance(server())->readAttachmentThumbnail(attachmentId, &imageData)) {
        return new AttachmentThumbnailResponse(m_request.requestId(),
                                               ResponseError(QStringLiteral("Cannot read attachment thumbnail")),
                                               attachmentId, QByteArray());
    }
    return new AttachmentThumbnailResponse(m_request.requestId(), ResponseError(), attachmentId, imageData);
}

} // namespace network_message_processor_impl
