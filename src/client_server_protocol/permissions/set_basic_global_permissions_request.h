#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/impl/message_fields.h"
#include "client_server_protocol/core/fieldless_response.h"
#include "client_server_protocol/core/request.h"
#include "persistent_data_entities/permissions/global_permissions.h"

#define CLIENT_SERVER_PROTOCOL_SET_BASIC_GLOBAL_PERMISSIONS_REQUEST_FIELDS(F) \
    F(basicGlobalPermissions, CheckedRecord<GlobalPermissions>)

namespace client_server_protocol {

// An administrator replaces the basic global permissions layer; a state sent
// as Inherited is not set in the layer. Also reads the older form of the layer
// (two Bools).
//
// Arguments: Int32 request id, ByteArray the layer (GlobalPermissions byte form).
class SetBasicGlobalPermissionsRequest : public Request
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(SetBasicGlobalPermissionsRequest, RequestWithoutIdInText,
                                          CLIENT_SERVER_PROTOCOL_SET_BASIC_GLOBAL_PERMISSIONS_REQUEST_FIELDS)
};

class SetBasicGlobalPermissionsResponse
    : public FieldlessResponse<SetBasicGlobalPermissionsResponse, NetworkMessageType::SetBasicGlobalPermissionsResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
