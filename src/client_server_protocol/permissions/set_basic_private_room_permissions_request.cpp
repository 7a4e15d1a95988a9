/*
 * Applies the shared message definition macro to SetBasicPrivateRoomPermissionsRequest, with the
 * RequestWithoutIdInText kind and its one checked RoomPermissions field.
 */
#include "client_server_protocol/permissions/set_basic_private_room_permissions_request.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(SetBasicPrivateRoomPermissionsRequest, RequestWithoutIdInText,
                                      CLIENT_SERVER_PROTOCOL_SET_BASIC_PRIVATE_ROOM_PERMISSIONS_REQUEST_FIELDS)

} // namespace client_server_protocol
