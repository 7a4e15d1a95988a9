#pragma once

#include <QtCore/QtGlobal>

#include "client_server_protocol/core/fieldless_response.h"
#include "client_server_protocol/room/room_flag_request.h"

namespace client_server_protocol {

// Sets whether users may leave the room by themselves (a setting of the
// room).
//
// Arguments: Int32 request id, Int64 room id, Bool canUsersSelfRemoveFromRoom (required).
class SetCanUsersSelfRemoveFromRoomRequest
    : public RoomFlagRequest<SetCanUsersSelfRemoveFromRoomRequest,
                             NetworkMessageType::SetCanUsersSelfRemoveFromRoomRequest,
                             RoomFlagReading::Required>
{
public:
    static constexpr char kFlagLabel[] = "m_canUsersSelfRemoveFromRoom";

    using RoomFlagRequest::RoomFlagRequest;

    bool canUsersSelfRemoveFromRoom() const { return flag(); }
};

class SetCanUsersSelfRemoveFromRoomResponse
    : public FieldlessResponse<SetCanUsersSelfRemoveFromRoomResponse,
                               NetworkMessageType::SetCanUsersSelfRemoveFromRoomResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
