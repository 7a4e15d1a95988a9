/*
 * Defines CreateAttachmentResponse's members from its one-field list.
 */
#include "client_server_protocol/attachment/create_attachment_response.h"

namespace client_server_protocol {

// The base keeps the error slot ahead of the record, so the record sits at the same index as in
// error-carrying responses.
CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(CreateAttachmentResponse, ResponseWithErrorNotRead,
                                      CLIENT_SERVER_PROTOCOL_CREATE_ATTACHMENT_RESPONSE_FIELDS)

} // namespace client_server_protocol
