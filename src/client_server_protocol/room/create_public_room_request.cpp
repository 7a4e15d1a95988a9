/*
 * Defines CreatePublicRoomRequest through the shared message macro, from the header's single
 * field, the room name.
 */
#include "client_server_protocol/room/create_public_room_request.h"

namespace client_server_protocol {

// Its only argument after the request id is the room name from the field list.
CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(CreatePublicRoomRequest, RequestWithoutIdInText,
                                      CLIENT_SERVER_PROTOCOL_CREATE_PUBLIC_ROOM_REQUEST_FIELDS)

} // namespace client_server_protocol
