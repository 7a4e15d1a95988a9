#pragma once

#include <QtCore/QtGlobal>

#include "client_server_protocol/core/fieldless_response.h"
#include "client_server_protocol/room/room_flag_request.h"

namespace client_server_protocol {

// Sets whether users may add themselves to the room (a setting of the room).
//
// Arguments: Int32 request id, Int64 room id, Bool canUsersSelfAddToRoom (required).
class SetCanUsersSelfAddToRoomRequest
    : public RoomFlagRequest<SetCanUsersSelfAddToRoomRequest, NetworkMessageType::SetCanUsersSelfAddToRoomRequest,
                             RoomFlagReading::Required>
{
public:
    static constexpr char kFlagLabel[] = "m_canUsersSelfAddToRoom";

    using RoomFlagRequest::RoomFlagRequest;

    bool canUsersSelfAddToRoom() const { return flag(); }
};

class SetCanUsersSelfAddToRoomResponse
    : public FieldlessResponse<SetCanUsersSelfAddToRoomResponse, NetworkMessageType::SetCanUsersSelfAddToRoomResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
