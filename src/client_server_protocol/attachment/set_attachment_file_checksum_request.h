#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/fieldless_response.h"
#include "client_server_protocol/core/request.h"
#include "client_server_protocol/impl/message_fields.h"

#define CLIENT_SERVER_PROTOCOL_SET_ATTACHMENT_FILE_CHECKSUM_REQUEST_FIELDS(F) \
    F(attachmentId, Int64)                                                    \
    F(attachmentFileChecksum, BytesShownAsHex)

namespace client_server_protocol {

// Stores the SHA-1 of the file that the client is about to upload. Answered
// by SetAttachmentFileChecksumResponse.
//
// Arguments: Int32 request id, Int64 attachment id, ByteArray checksum (20 raw
// bytes; the length is neither checked nor changed here).
class SetAttachmentFileChecksumRequest : public Request
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(SetAttachmentFileChecksumRequest, RequestWithIsNullLabel,
                                          CLIENT_SERVER_PROTOCOL_SET_ATTACHMENT_FILE_CHECKSUM_REQUEST_FIELDS)
};

class SetAttachmentFileChecksumResponse
    : public FieldlessResponse<SetAttachmentFileChecksumResponse,
                               NetworkMessageType::SetAttachmentFileChecksumResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
