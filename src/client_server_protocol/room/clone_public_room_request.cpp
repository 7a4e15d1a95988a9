/*
 * Defines ClonePublicRoomRequest through the shared message macro, from the header's source room
 * id and new name fields.
 */
#include "client_server_protocol/room/clone_public_room_request.h"

namespace client_server_protocol {

// The room to clone comes before the new name, in the field list's order.
CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(ClonePublicRoomRequest, RequestWithoutIdInText,
                                      CLIENT_SERVER_PROTOCOL_CLONE_PUBLIC_ROOM_REQUEST_FIELDS)

} // namespace client_server_protocol
