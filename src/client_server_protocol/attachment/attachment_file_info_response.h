#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/response.h"
#include "client_server_protocol/impl/message_fields.h"

#define CLIENT_SERVER_PROTOCOL_ATTACHMENT_FILE_INFO_RESPONSE_FIELDS(F) \
    F(attachmentId, Int64)                                             \
    F(isFileExistOnServer, Bool)                                       \
    F(uploadedPartSize, Int64)

namespace client_server_protocol {

// Answers AttachmentFileInfoRequest: whether the server holds a file for the
// attachment and its size, which is the offset at which the server accepts
// the next chunk. No error travels; the response read has NoError.
//
// Arguments: Int32 request id, Int64 attachment id, Bool file exists, Int64
// stored bytes.
class AttachmentFileInfoResponse : public Response
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(AttachmentFileInfoResponse, Response,
                                          CLIENT_SERVER_PROTOCOL_ATTACHMENT_FILE_INFO_RESPONSE_FIELDS)
};

} // namespace client_server_protocol
