/*
 * Defines RoomsByRoomIdsRequest's message code from its field list, which holds one IdSet of room
 * ids.
 */
#include "client_server_protocol/room/rooms_by_room_ids_request.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(RoomsByRoomIdsRequest, Request,
                                      CLIENT_SERVER_PROTOCOL_ROOMS_BY_ROOM_IDS_REQUEST_FIELDS)

} // namespace client_server_protocol
