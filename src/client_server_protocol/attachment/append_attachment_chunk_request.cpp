#include "client_server_protocol/attachment/append_attachment_chunk_request.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(AppendAttachmentChunkRequest, Request,
                                      CLIENT_SERVER_PROTOCOL_APPEND_ATTACHMENT_CHUNK_REQUEST_FIELDS)

} // namespace client_server_protocol
