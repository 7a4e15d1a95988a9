/*
 * Defines SetSpecificRoomPermissionsRequest through the shared message macro, from the field list
 * that also declares its room id and layer.
 */
#include "client_server_protocol/permissions/set_specific_room_permissions_request.h"

namespace client_server_protocol {

// The room id is read and written before the layer, in the field list's order.
CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(SetSpecificRoomPermissionsRequest, RequestWithoutIdInText,
                                      CLIENT_SERVER_PROTOCOL_SET_SPECIFIC_ROOM_PERMISSIONS_REQUEST_FIELDS)

} // namespace client_server_protocol
