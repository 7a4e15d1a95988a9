#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/fieldless_response.h"
#include "client_server_protocol/core/request.h"
#include "client_server_protocol/impl/message_fields.h"
#include "persistent_data_entities/permissions/room_permissions.h"

#define CLIENT_SERVER_PROTOCOL_SET_PERSONAL_ROOM_PERMISSIONS_REQUEST_FIELDS(F) \
    F(userId, Int64)                                                           \
    F(roomId, Int64)                                                           \
    F(personalRoomPermissions, CheckedRecord<RoomPermissions>)

namespace client_server_protocol {

// Replaces the personal permissions layer of one user in one room. Answered
// by SetPersonalRoomPermissionsResponse, also when refused.
//
// Arguments: Int32 request id, Int64 user id, Int64 room id, ByteArray the
// layer (RoomPermissions byte form).
class SetPersonalRoomPermissionsRequest : public Request
{
    // The text lists the room before the user.
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(SetPersonalRoomPermissionsRequest, RequestWithoutIdInText,
                                          CLIENT_SERVER_PROTOCOL_SET_PERSONAL_ROOM_PERMISSIONS_REQUEST_FIELDS)
};

class SetPersonalRoomPermissionsResponse
    : public FieldlessResponse<SetPersonalRoomPermissionsResponse, NetworkMessageType::SetPersonalRoomPermissionsResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
