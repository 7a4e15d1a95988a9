#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/fieldless_response.h"
#include "client_server_protocol/core/request.h"
#include "client_server_protocol/impl/message_fields.h"
#include "persistent_data_entities/permissions/room_permissions.h"

#define CLIENT_SERVER_PROTOCOL_SET_SPECIFIC_ROOM_PERMISSIONS_REQUEST_FIELDS(F) \
    F(roomId, Int64)                                                           \
    F(specificRoomPermissions, CheckedRecord<RoomPermissions>)

namespace client_server_protocol {

// Replaces the specific permissions layer of one room. Answered by
// SetSpecificRoomPermissionsResponse, also when refused.
//
// Arguments: Int32 request id, Int64 room id, ByteArray the layer
// (RoomPermissions byte form).
class SetSpecificRoomPermissionsRequest : public Request
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(SetSpecificRoomPermissionsRequest, RequestWithoutIdInText,
                                          CLIENT_SERVER_PROTOCOL_SET_SPECIFIC_ROOM_PERMISSIONS_REQUEST_FIELDS)
};

class SetSpecificRoomPermissionsResponse
    : public FieldlessResponse<SetSpecificRoomPermissionsResponse, NetworkMessageType::SetSpecificRoomPermissionsResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
