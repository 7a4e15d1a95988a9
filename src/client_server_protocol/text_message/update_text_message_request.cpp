/*
 * Defines UpdateTextMessageRequest's generated members as a Request, with the same field list its
 * header declares.
 */
#include "client_server_protocol/text_message/update_text_message_request.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(UpdateTextMessageRequest, Request,
                                      CLIENT_SERVER_PROTOCOL_UPDATE_TEXT_MESSAGE_REQUEST_FIELDS)

} // namespace client_server_protocol
