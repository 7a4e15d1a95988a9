/*
 * Defines AttachmentChunkResponse's members from its field list, with the error bytes ahead of the
 * attachment id and offset.
 */
#include "client_server_protocol/attachment/attachment_chunk_response.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(AttachmentChunkResponse, ResponseWithError,
                                      CLIENT_SERVER_PROTOCOL_ATTACHMENT_CHUNK_RESPONSE_FIELDS)

} // namespace client_server_protocol
