/*
 * Handles one chunk of an attachment upload. The attachment must exist and still be uploading from
 * client to server before the chunk is written to file storage at the requested offset.
 */
#include "network_message_processor/impl/request_handler_declarations.h"

#include "attachment_file_storage/attachment_file_storage.h"
#include "client_server_protocol/attachment/append_attachment_chunk_response.h"
#include "engine/attachment_engine.h"
#include "engine/engine.h"
#include "engine/engine_error.h"
#include "kestro_server_core/kestro_server.h"
#include "persistent_data_entities/attachment/attachment.h"

namespace network_message_processor_impl {

// Appends one uploaded chunk; the outcome is the AppendAttachmentChunkError
// alone.
client_server_protocol::Response *AppendAttachmentChunkRequestHandler::handle()
{
    
    const qint64 attachmentId = m_request.attachmentId();
    const Attachment attachment = server()->engine()->attachmentEngine()->findAttachmentByAttachmentId(attachmentId);
    AppendAttachmentChunkError error = AppendAttachmentChunkError::Ok;
    if (attachment.isNull()) {
        error = AppendAttachmentChunkError::AttachmentNotFoundByAttachmentIdError;
    } else if (attachment.attachmentState() != AttachmentState::UploadFromClientToServerInProgress) {
        error = AppendAttachmentChunkError::WrongAttachmentStateError;
    } else {
        // Storage receives the attachment's stored file size along with the offset and data, and
        // its error code becomes the answer unchanged.
        error = AttachmentFileStorage::instance(server())->appendAttachmentFileChunk(
            attachmentId, m_request.chunkOffset(), m_request.chunkData(), attachment.fileSize());
    }
    return new client_server_protocol::AppendAttachmentChunkResponse(m_request.requestId(), attachmentId, error);
}

} // namespace network_message_processor_impl
