/*
 * Defines AddUserToPublicRoomsResponse, with an error constructor and the macro-defined members
 * for its list of rooms.
 */
#include "client_server_protocol/room/add_user_to_public_rooms_response.h"

namespace client_server_protocol {

// Only the request id and error go to Response; the room list keeps its default.
AddUserToPublicRoomsResponse::AddUserToPublicRoomsResponse(qint32 requestId, const ResponseError &error)
    : Response(NetworkMessageType::AddUserToPublicRoomsResponse, requestId, error)
{
}

// ResponseWithError puts the error after the request id and before the room list.
CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(AddUserToPublicRoomsResponse, ResponseWithError,
                                      CLIENT_SERVER_PROTOCOL_ADD_USER_TO_PUBLIC_ROOMS_RESPONSE_FIELDS)

} // namespace client_server_protocol
