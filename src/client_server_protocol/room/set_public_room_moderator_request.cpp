/*
 * Defines SetPublicRoomModeratorRequest's message code from its field list: the room id, the
 * target user id and the moderator flag.
 */
#include "client_server_protocol/room/set_public_room_moderator_request.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(SetPublicRoomModeratorRequest, Request,
                                      CLIENT_SERVER_PROTOCOL_SET_PUBLIC_ROOM_MODERATOR_REQUEST_FIELDS)

} // namespace client_server_protocol
