/*
 * Defines the members of DeleteTextMessageRequest from its header's field list, with
 * RequestWithoutIdInText as the base argument.
 */
#include "client_server_protocol/text_message/delete_text_message_request.h"

namespace client_server_protocol {

// Passes the same base argument and field list as the declaration in the header.
CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(DeleteTextMessageRequest, RequestWithoutIdInText,
                                      CLIENT_SERVER_PROTOCOL_DELETE_TEXT_MESSAGE_REQUEST_FIELDS)

} // namespace client_server_protocol
