#pragma once

#include "client_server_protocol/session/user_session_infos_request.h"
#include "network_message_processor/impl/typed_request_handler.h"
#include "permission_watchers/permission.h"

#include <QtCore/QtGlobal>

class Engine;

namespace network_message_processor_impl {

// Lists a user's sessions, the most recently created first. Who may ask is
// decided by the permission check before.
class UserSessionInfosRequestHandler : public TypedRequestHandler<client_server_protocol::UserSessionInfosRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    // One's own sessions, or anyone's for an administrator; a refusal gives no reason.
    static Permission checkPermission(const client_server_protocol::UserSessionInfosRequest &request,
                                      qint64 userId, Engine *engine);

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
