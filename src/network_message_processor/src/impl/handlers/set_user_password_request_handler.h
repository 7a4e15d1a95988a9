#pragma once

#include "client_server_protocol/src/set_user_password_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Sets a user's password and clears the forced-change flag. A requester who is
// not an administrator must give the target's current password.
class SetUserPasswordRequestHandler : public TypedRequestHandler<client_server_protocol::SetUserPasswordRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
