/*
 * Defines the members of BroadcastTextMessageRequest from the field list its header declares, with
 * Request as base.
 */
#include "client_server_protocol/text_message/broadcast_text_message_request.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(BroadcastTextMessageRequest, Request,
                                      CLIENT_SERVER_PROTOCOL_BROADCAST_TEXT_MESSAGE_REQUEST_FIELDS)

} // namespace client_server_protocol
