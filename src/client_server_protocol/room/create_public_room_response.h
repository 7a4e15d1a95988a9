#pragma once

#include "client_server_protocol/room/created_room_response.h"

namespace client_server_protocol {

// Answers CreatePublicRoomRequest: the outcome and the id of the new public
// room (-1 when none was made). The room id is required on the wire.
class CreatePublicRoomResponse
    : public CreatedRoomResponse<CreatePublicRoomResponse, NetworkMessageType::CreatePublicRoomResponse,
                                 CreatedRoomIdReading::Required>
{
public:
    using CreatedRoomResponse::CreatedRoomResponse;
};

} // namespace client_server_protocol
