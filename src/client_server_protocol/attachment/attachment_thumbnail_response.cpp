/*
 * Defines AttachmentThumbnailResponse's members; the error bytes come before the attachment id,
 * and debug text shows only the image length.
 */
#include "client_server_protocol/attachment/attachment_thumbnail_response.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(AttachmentThumbnailResponse, ResponseWithError,
                                      CLIENT_SERVER_PROTOCOL_ATTACHMENT_THUMBNAIL_RESPONSE_FIELDS)

} // namespace client_server_protocol
