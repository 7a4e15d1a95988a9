/*
 * Answers a client's question about an attachment's stored file: the record is looked up through
 * the attachment engine, then the file storage gives the file's path and its size is read from
 * disk. An unknown attachment gets the answer "no file, size 0" instead of an error, so the reply
 * has the same shape either way.
 */
#include "network_message_processor/impl/request_handler_declarations.h"

#include "attachment_file_storage/attachment_file_storage.h"
#include "client_server_protocol/attachment/attachment_file_info_response.h"
#include "engine/attachment_engine.h"
#include "engine/engine.h"
#include "engine/engine_error.h"
#include "kestro_server_core/kestro_server.h"
#include "persistent_data_entities/attachment/attachment.h"

#include <QtCore/QDebug>
#include <QtCore/QFileInfo>

namespace network_message_processor_impl {

// Whether the attachment's file exists and how many bytes it holds, so that
// an interrupted upload resumes there.
client_server_protocol::Response *AttachmentFileInfoRequestHandler::handle()
{
    const qint64 attachmentId = m_request.attachmentId();
    const Attachment attachment = server()->engine()->attachmentEngine()->findAttachmentByAttachmentId(attachmentId);
    if (attachment.isNull()) {
        qCritical() << "Attachment not fount by attachmentId=" << attachmentId;
        return new client_server_protocol::AttachmentFileInfoResponse(m_request.requestId(), attachmentId, false, 0);
    }
    const QFileInfo file(AttachmentFileStorage::instance(server())->attachmentFilePath(attachmentId));
    // isFile is false both for a missing path and for a directory, and both answer size 0; a
    // 300-byte partial upload answers true and 300.
    const bool exists = file.isFile();
    return new client_server_protocol::AttachmentFileInfoResponse(m_request.requestId(), attachmentId, exists,
                                                                  exists ? file.size() : 0);
}

} // namespace network_message_processor_impl
