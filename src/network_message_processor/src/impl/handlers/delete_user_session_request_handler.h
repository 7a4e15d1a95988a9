#pragma once

#include "client_server_protocol/src/delete_user_session_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Ends a session named by its id hash: the requester's own, or anybody's for
// an administrator; another user's session answers "Permission denied.". A
// hash that names no session succeeds without effect.
class DeleteUserSessionRequestHandler : public TypedRequestHandler<client_server_protocol::DeleteUserSessionRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
