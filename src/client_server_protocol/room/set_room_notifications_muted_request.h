#pragma once

#include <QtCore/QtGlobal>

#include "client_server_protocol/core/fieldless_response.h"
#include "client_server_protocol/room/room_flag_request.h"

namespace client_server_protocol {

// Mutes or unmutes the notifications of a room for the requesting user alone
// (a flag of the sender's membership).
//
// Arguments: Int32 request id, Int64 room id, Bool isRoomNotificationsMuted; the flag is read only
// from a list of exactly three arguments, else it is false.
class SetRoomNotificationsMutedRequest
    : public RoomFlagRequest<SetRoomNotificationsMutedRequest, NetworkMessageType::SetRoomNotificationsMutedRequest,
                             RoomFlagReading::OnlyFromExactlyThreeArgs>
{
public:
    static constexpr char kFlagLabel[] = "m_isRoomNotificationsMuted";

    using RoomFlagRequest::RoomFlagRequest;

    bool isRoomNotificationsMuted() const { return flag(); }
};

class SetRoomNotificationsMutedResponse
    : public FieldlessResponse<SetRoomNotificationsMutedResponse, NetworkMessageType::SetRoomNotificationsMutedResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
