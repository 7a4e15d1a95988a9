#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/fieldless_response.h"
#include "client_server_protocol/core/request.h"
#include "client_server_protocol/impl/message_fields.h"

#define CLIENT_SERVER_PROTOCOL_SET_ATTACHMENT_THUMBNAIL_REQUEST_FIELDS(F) \
    F(attachmentId, Int64)                                                \
    F(thumbnailImageData, BytesShownAsLength)

namespace client_server_protocol {

// Stores a thumbnail image for an attachment; the server keeps the bytes as
// they are. Answered by SetAttachmentThumbnailResponse.
//
// Arguments: Int32 request id, Int64 attachment id, ByteArray image bytes.
class SetAttachmentThumbnailRequest : public Request
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(SetAttachmentThumbnailRequest, RequestWithIsNullLabel,
                                          CLIENT_SERVER_PROTOCOL_SET_ATTACHMENT_THUMBNAIL_REQUEST_FIELDS)
};

class SetAttachmentThumbnailResponse
    : public FieldlessResponse<SetAttachmentThumbnailResponse, NetworkMessageType::SetAttachmentThumbnailResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
