#pragma once

#include <QtCore/QtGlobal>

#include "client_server_protocol/core/fieldless_response.h"
#include "client_server_protocol/room/room_flag_request.h"

namespace client_server_protocol {

// Sets whether newly created users join the room automatically (a setting of
// the room).
//
// Arguments: Int32 request id, Int64 room id, Bool autoAddNewUsersToRoom (required).
class SetAutoAddNewUsersToRoomRequest
    : public RoomFlagRequest<SetAutoAddNewUsersToRoomRequest, NetworkMessageType::SetAutoAddNewUsersToRoomRequest,
                             RoomFlagReading::Required>
{
public:
    static constexpr char kFlagLabel[] = "m_autoAddNewUsersToRoom";

    using RoomFlagRequest::RoomFlagRequest;

    bool autoAddNewUsersToRoom() const { return flag(); }
};

class SetAutoAddNewUsersToRoomResponse
    : public FieldlessResponse<SetAutoAddNewUsersToRoomResponse, NetworkMessageType::SetAutoAddNewUsersToRoomResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
