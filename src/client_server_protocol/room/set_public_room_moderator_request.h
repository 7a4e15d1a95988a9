#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/impl/message_fields.h"
#include "client_server_protocol/core/fieldless_response.h"
#include "client_server_protocol/core/request.h"

#define CLIENT_SERVER_PROTOCOL_SET_PUBLIC_ROOM_MODERATOR_REQUEST_FIELDS(F) \
    F(roomId, Int64)                                                       \
    F(targetUserId, Int64)                                                 \
    F(isModerator, Bool)

namespace client_server_protocol {

// Makes a member of a public room one of its moderators, or no longer one.
//
// Arguments: Int32 request id, Int64 room id, Int64 target user id, Bool
// whether the target user moderates the room.
class SetPublicRoomModeratorRequest : public Request
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(SetPublicRoomModeratorRequest, Request,
                                          CLIENT_SERVER_PROTOCOL_SET_PUBLIC_ROOM_MODERATOR_REQUEST_FIELDS)
};

class SetPublicRoomModeratorResponse
    : public FieldlessResponse<SetPublicRoomModeratorResponse, NetworkMessageType::SetPublicRoomModeratorResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
