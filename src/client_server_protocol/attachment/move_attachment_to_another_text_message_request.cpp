/*
 * Defines MoveAttachmentToAnotherTextMessageRequest's members; the request id still travels first
 * though RequestWithoutIdInText names it as left out of the text.
 */
#include "client_server_protocol/attachment/move_attachment_to_another_text_message_request.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(MoveAttachmentToAnotherTextMessageRequest, RequestWithoutIdInText,
                                      CLIENT_SERVER_PROTOCOL_MOVE_ATTACHMENT_TO_ANOTHER_TEXT_MESSAGE_REQUEST_FIELDS)

} // namespace client_server_protocol
