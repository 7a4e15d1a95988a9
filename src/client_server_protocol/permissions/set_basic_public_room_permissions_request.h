#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/impl/message_fields.h"
#include "client_server_protocol/core/fieldless_response.h"
#include "client_server_protocol/core/request.h"
#include "persistent_data_entities/permissions/room_permissions.h"

#define CLIENT_SERVER_PROTOCOL_SET_BASIC_PUBLIC_ROOM_PERMISSIONS_REQUEST_FIELDS(F) \
    F(basicPublicRoomPermissions, CheckedRecord<RoomPermissions>)

namespace client_server_protocol {

// An administrator replaces the basic permissions layer of public rooms; a
// state sent as Inherited is not set in the layer.
//
// Arguments: Int32 request id, ByteArray the layer (RoomPermissions byte form).
class SetBasicPublicRoomPermissionsRequest : public Request
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(SetBasicPublicRoomPermissionsRequest, RequestWithoutIdInText,
                                          CLIENT_SERVER_PROTOCOL_SET_BASIC_PUBLIC_ROOM_PERMISSIONS_REQUEST_FIELDS)
};

class SetBasicPublicRoomPermissionsResponse : public FieldlessResponse<SetBasicPublicRoomPermissionsResponse,
                                                  NetworkMessageType::SetBasicPublicRoomPermissionsResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
