/*
 * Defines SetAttachmentFileChecksumRequest's members from its field list; the checksum field is of
 * the BytesShownAsHex kind.
 */
#include "client_server_protocol/attachment/set_attachment_file_checksum_request.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(SetAttachmentFileChecksumRequest, RequestWithIsNullLabel,
                                      CLIENT_SERVER_PROTOCOL_SET_ATTACHMENT_FILE_CHECKSUM_REQUEST_FIELDS)

} // namespace client_server_protocol
