#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/impl/message_fields.h"
#include "client_server_protocol/core/fieldless_response.h"
#include "client_server_protocol/core/request.h"

#define CLIENT_SERVER_PROTOCOL_SET_USER_ADMIN_ROLE_REQUEST_FIELDS(F) \
    F(userId, Int64)                                                 \
    F(isAdmin, Bool)

namespace client_server_protocol {

// Gives a user the administrator role or takes it away.
//
// Arguments: Int32 request id, Int64 user id, Bool administrator.
class SetUserAdminRoleRequest : public Request
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(SetUserAdminRoleRequest, RequestWithoutIdInText,
                                          CLIENT_SERVER_PROTOCOL_SET_USER_ADMIN_ROLE_REQUEST_FIELDS)
};

class SetUserAdminRoleResponse
    : public FieldlessResponse<SetUserAdminRoleResponse, NetworkMessageType::SetUserAdminRoleResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
