#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/impl/message_fields.h"
#include "client_server_protocol/core/fieldless_response.h"
#include "client_server_protocol/core/request.h"
#include "persistent_data_entities/permissions/room_permissions.h"

#define CLIENT_SERVER_PROTOCOL_SET_BASIC_PRIVATE_ROOM_PERMISSIONS_REQUEST_FIELDS(F) \
    F(basicPrivateRoomPermissions, CheckedRecord<RoomPermissions>)

namespace client_server_protocol {

// An administrator replaces the basic permissions layer of private rooms; a
// state sent as Inherited is not set in the layer.
//
// Arguments: Int32 request id, ByteArray the layer (RoomPermissions byte form).
class SetBasicPrivateRoomPermissionsRequest : public Request
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(SetBasicPrivateRoomPermissionsRequest, RequestWithoutIdInText,
                                          CLIENT_SERVER_PROTOCOL_SET_BASIC_PRIVATE_ROOM_PERMISSIONS_REQUEST_FIELDS)
};

class SetBasicPrivateRoomPermissionsResponse : public FieldlessResponse<SetBasicPrivateRoomPermissionsResponse,
                                                   NetworkMessageType::SetBasicPrivateRoomPermissionsResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
