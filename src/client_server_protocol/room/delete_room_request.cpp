/*
 * Defines DeleteRoomRequest through the shared message macro, from the header's room id field.
 */
#include "client_server_protocol/room/delete_room_request.h"

namespace client_server_protocol {

// Uses the same field list as the declaration, so the two stay matched.
CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(DeleteRoomRequest, RequestWithoutIdInText,
                                      CLIENT_SERVER_PROTOCOL_DELETE_ROOM_REQUEST_FIELDS)

} // namespace client_server_protocol
