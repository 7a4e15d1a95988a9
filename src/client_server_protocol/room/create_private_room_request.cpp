/*
 * Defines CreatePrivateRoomRequest through the shared message macro, from the header's single
 * field, the other user's id.
 */
#include "client_server_protocol/room/create_private_room_request.h"

namespace client_server_protocol {

// Its only argument after the request id is the user id from the field list.
CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(CreatePrivateRoomRequest, RequestWithoutIdInText,
                                      CLIENT_SERVER_PROTOCOL_CREATE_PRIVATE_ROOM_REQUEST_FIELDS)

} // namespace client_server_protocol
