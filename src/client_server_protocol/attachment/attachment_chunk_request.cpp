/*
 * Defines AttachmentChunkRequest's members from its field list; the optional length follows the
 * offset on the wire.
 */
#include "client_server_protocol/attachment/attachment_chunk_request.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(AttachmentChunkRequest, Request,
                                      CLIENT_SERVER_PROTOCOL_ATTACHMENT_CHUNK_REQUEST_FIELDS)

} // namespace client_server_protocol
