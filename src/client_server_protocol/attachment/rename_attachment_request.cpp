/*
 * Defines RenameAttachmentRequest's members; the request id travels ahead of the attachment id and
 * the new file name.
 */
#include "client_server_protocol/attachment/rename_attachment_request.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(RenameAttachmentRequest, RequestWithoutIdInText,
                                      CLIENT_SERVER_PROTOCOL_RENAME_ATTACHMENT_REQUEST_FIELDS)

} // namespace client_server_protocol
