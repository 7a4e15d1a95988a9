/*
 * Defines RenamePublicRoomRequest through the shared message macro, from the header's room id and
 * new name fields.
 */
#include "client_server_protocol/room/rename_public_room_request.h"

namespace client_server_protocol {

// The room id comes before the new name, in the field list's order.
CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(RenamePublicRoomRequest, RequestWithoutIdInText,
                                      CLIENT_SERVER_PROTOCOL_RENAME_PUBLIC_ROOM_REQUEST_FIELDS)

} // namespace client_server_protocol
