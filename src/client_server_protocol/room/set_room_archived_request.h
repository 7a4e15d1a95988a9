#pragma once

#include <QtCore/QtGlobal>

#include "client_server_protocol/core/fieldless_response.h"
#include "client_server_protocol/room/room_flag_request.h"

namespace client_server_protocol {

// Archives a room, or takes it out of the archive, for the requesting user
// alone (a flag of the sender's membership).
//
// Arguments: Int32 request id, Int64 room id, Bool isRoomArchived; the flag is read only
// from a list of exactly three arguments, else it is false.
class SetRoomArchivedRequest
    : public RoomFlagRequest<SetRoomArchivedRequest, NetworkMessageType::SetRoomArchivedRequest,
                             RoomFlagReading::OnlyFromExactlyThreeArgs>
{
public:
    static constexpr char kFlagLabel[] = "m_isRoomArchived";

    using RoomFlagRequest::RoomFlagRequest;

    bool isRoomArchived() const { return flag(); }
};

class SetRoomArchivedResponse
    : public FieldlessResponse<SetRoomArchivedResponse, NetworkMessageType::SetRoomArchivedResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
