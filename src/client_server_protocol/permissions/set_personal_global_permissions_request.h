#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/fieldless_response.h"
#include "client_server_protocol/core/request.h"
#include "client_server_protocol/impl/message_fields.h"
#include "persistent_data_entities/permissions/global_permissions.h"

#define CLIENT_SERVER_PROTOCOL_SET_PERSONAL_GLOBAL_PERMISSIONS_REQUEST_FIELDS(F) \
    F(userId, Int64)                                                             \
    F(personalGlobalPermissions, CheckedRecord<GlobalPermissions>)

namespace client_server_protocol {

// Replaces the personal global permissions layer of one user. Answered by
// SetPersonalGlobalPermissionsResponse, also when refused. Also reads the
// older form of the layer (two Bools).
//
// Arguments: Int32 request id, Int64 user id, ByteArray the layer
// (GlobalPermissions byte form).
class SetPersonalGlobalPermissionsRequest : public Request
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(SetPersonalGlobalPermissionsRequest, RequestWithoutIdInText,
                                          CLIENT_SERVER_PROTOCOL_SET_PERSONAL_GLOBAL_PERMISSIONS_REQUEST_FIELDS)
};

class SetPersonalGlobalPermissionsResponse
    : public FieldlessResponse<SetPersonalGlobalPermissionsResponse,
                               NetworkMessageType::SetPersonalGlobalPermissionsResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
