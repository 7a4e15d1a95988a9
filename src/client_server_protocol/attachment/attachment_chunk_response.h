#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/response.h"
#include "client_server_protocol/impl/message_fields.h"

#define CLIENT_SERVER_PROTOCOL_ATTACHMENT_CHUNK_RESPONSE_FIELDS(F) \
    F(attachmentId, Int64)                                         \
    F(offset, Int64)                                               \
    F(data, BytesShownAsSize)

namespace client_server_protocol {

// Answers AttachmentChunkRequest with the bytes read: at most the length
// asked for, fewer at the end of the file, none when the read failed (then
// with a CommonError).
//
// Arguments: Int32 request id, ByteArray error, Int64 attachment id, Int64
// offset, ByteArray the bytes.
class AttachmentChunkResponse : public Response
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(AttachmentChunkResponse, ResponseWithError,
                                          CLIENT_SERVER_PROTOCOL_ATTACHMENT_CHUNK_RESPONSE_FIELDS)
};

} // namespace client_server_protocol
