/*
 * Defines the members of LatestTextMessagesInRoomRequest from its header's field list of room id,
 * lower id and limit.
 */
#include "client_server_protocol/text_message/latest_text_messages_in_room_request.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(LatestTextMessagesInRoomRequest, Request,
                                      CLIENT_SERVER_PROTOCOL_LATEST_TEXT_MESSAGES_IN_ROOM_REQUEST_FIELDS)

} // namespace client_server_protocol
