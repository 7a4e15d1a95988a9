#include "network_message_processor/impl/handlers/attachment/attachment_chunk_request_handler.h"

#include "attachment_file_storage/attachment_file_storage.h"
#include "client_server_protocol/attachment/attachment_chunk_response.h"

namespace network_message_processor_impl {

client_server_protocol::Response *AttachmentChunkRequestHandler::handle()
{
    using client_server_protocol::AttachmentChunkResponse;
    using client_server_protocol::ResponseError;
    const qint64 attachmentId = m_request.attachmentId();
    const qint64 offset = m_request.dataChunkOffset();
    // The length is the client's: bound it before anything is allocated, so
    // that no request can ask for more than one frame can carry.
    const qint32 length = qBound<qint32>(0, m_request.dataChunkLength(), kMaxDataChunkLength);
    QByteArray data;
    if (!AttachmentFileStorage::instance(server())->readAttachmentFileChunk(attachmentId, offset, length, &data)) {
        return new AttachmentChunkResponse(m_request.requestId(),
                                           ResponseError(QStringLiteral("Cannot read attachment chunk")),
                                           attachmentId, offset, QByteArray());
    }
    return new AttachmentChunkResponse(m_request.requestId(), ResponseError(), attachmentId, offset, data);
}

} // namespace network_message_processor_impl
