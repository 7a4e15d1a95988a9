#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/request.h"
#include "client_server_protocol/impl/message_fields.h"

#define CLIENT_SERVER_PROTOCOL_APPEND_ATTACHMENT_CHUNK_REQUEST_FIELDS(F) \
    F(attachmentId, Int64)                                               \
    F(chunkOffset, Int64)                                                \
    F(chunkData, BytesShownAsSize)

namespace client_server_protocol {

// One piece of an attachment's file on its way to the server, to be stored
// where the stored file ends. Answered by AppendAttachmentChunkResponse.
//
// Arguments: Int32 request id, Int64 attachment id, Int64 offset of the chunk
// in the file, ByteArray the chunk's bytes.
class AppendAttachmentChunkRequest : public Request
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(AppendAttachmentChunkRequest, Request,
                                          CLIENT_SERVER_PROTOCOL_APPEND_ATTACHMENT_CHUNK_REQUEST_FIELDS)
};

} // namespace client_server_protocol
