/*
 * Defines AttachmentsResponse's single field, the whole record set serialized into one byte array.
 */
#include "client_server_protocol/attachment/attachments_response.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(AttachmentsResponse, Response, CLIENT_SERVER_PROTOCOL_ATTACHMENTS_RESPONSE_FIELDS)

} // namespace client_server_protocol
