/*
 * Defines AddUserToPublicRoomsRequest through the shared message macro, from the header's user id
 * and room id set fields.
 */
#include "client_server_protocol/room/add_user_to_public_rooms_request.h"

namespace client_server_protocol {

// The user id comes before the room ids, in the field list's order.
CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(AddUserToPublicRoomsRequest, RequestWithoutIdInText,
                                      CLIENT_SERVER_PROTOCOL_ADD_USER_TO_PUBLIC_ROOMS_REQUEST_FIELDS)

} // namespace client_server_protocol
