/*
 * Defines AttachmentFileInfoResponse's members; the plain Response base carries no error bytes,
 * unlike the chunk and thumbnail responses.
 */
#include "client_server_protocol/attachment/attachment_file_info_response.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(AttachmentFileInfoResponse, Response,
                                      CLIENT_SERVER_PROTOCOL_ATTACHMENT_FILE_INFO_RESPONSE_FIELDS)

} // namespace client_server_protocol
