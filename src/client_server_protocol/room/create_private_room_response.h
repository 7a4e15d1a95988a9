#pragma once

#include "client_server_protocol/room/created_room_response.h"

namespace client_server_protocol {

// Answers CreatePrivateRoomRequest: the outcome and the id of the private room
// of the sender and the named user (-1 when there is none to give). The room
// id is optional on the wire: a response without it is valid and holds -1.
class CreatePrivateRoomResponse
    : public CreatedRoomResponse<CreatePrivateRoomResponse, NetworkMessageType::CreatePrivateRoomResponse,
                                 CreatedRoomIdReading::Optional>
{
public:
    using CreatedRoomResponse::CreatedRoomResponse;
};

} // namespace client_server_protocol
