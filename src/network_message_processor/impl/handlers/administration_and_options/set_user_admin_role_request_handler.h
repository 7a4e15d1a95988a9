#pragma once

#include "client_server_protocol/administration_and_options/set_user_admin_role_request.h"
#include "network_message_processor/impl/typed_request_handler.h"
#include "permission_watchers/permission.h"

#include <QtCore/QtGlobal>

class Engine;

namespace network_message_processor_impl {

// Grants or takes away a user's administrator role.
class SetUserAdminRoleRequestHandler : public TypedRequestHandler<client_server_protocol::SetUserAdminRoleRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    // Its watcher takes the requester between the user and the role.
    static Permission checkPermission(const client_server_protocol::SetUserAdminRoleRequest &request,
                                      qint64 userId, Engine *engine);

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
