#pragma once

#include <QtCore/QtGlobal>

#include "client_server_protocol/core/fieldless_response.h"
#include "client_server_protocol/room/room_flag_request.h"

namespace client_server_protocol {

// Pins a room, or unpins it, for the requesting user alone (a flag of the
// sender's membership).
//
// Arguments: Int32 request id, Int64 room id, Bool isRoomPinned; the flag is read only
// from a list of exactly three arguments, else it is false.
class SetRoomPinnedRequest
    : public RoomFlagRequest<SetRoomPinnedRequest, NetworkMessageType::SetRoomPinnedRequest,
                             RoomFlagReading::OnlyFromExactlyThreeArgs>
{
public:
    static constexpr char kFlagLabel[] = "m_isRoomPinned";

    using RoomFlagRequest::RoomFlagRequest;

    bool isRoomPinned() const { return flag(); }
};

class SetRoomPinnedResponse
    : public FieldlessResponse<SetRoomPinnedResponse, NetworkMessageType::SetRoomPinnedResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
