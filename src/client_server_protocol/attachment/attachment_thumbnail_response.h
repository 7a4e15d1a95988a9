#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/response.h"
#include "client_server_protocol/impl/message_fields.h"

#define CLIENT_SERVER_PROTOCOL_ATTACHMENT_THUMBNAIL_RESPONSE_FIELDS(F) \
    F(attachmentId, Int64)                                             \
    F(thumbnailImageData, BytesShownAsLength)

namespace client_server_protocol {

// Answers AttachmentThumbnailRequest with the stored image bytes, or with
// none and a CommonError when no thumbnail can be read.
//
// Arguments: Int32 request id, ByteArray error, Int64 attachment id,
// ByteArray image bytes.
class AttachmentThumbnailResponse : public Response
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(AttachmentThumbnailResponse, ResponseWithError,
                                          CLIENT_SERVER_PROTOCOL_ATTACHMENT_THUMBNAIL_RESPONSE_FIELDS)
};

} // namespace client_server_protocol
