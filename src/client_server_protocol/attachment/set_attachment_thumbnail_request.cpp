/*
 * Defines SetAttachmentThumbnailRequest's members from its field list; the image field is of the
 * BytesShownAsLength kind.
 */
#include "client_server_protocol/attachment/set_attachment_thumbnail_request.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(SetAttachmentThumbnailRequest, RequestWithIsNullLabel,
                                      CLIENT_SERVER_PROTOCOL_SET_ATTACHMENT_THUMBNAIL_REQUEST_FIELDS)

} // namespace client_server_protocol
