#pragma once

#include "client_server_protocol/src/force_user_to_change_its_password_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Replaces a user's password by a new temporary one (32 lower-case hexadecimal
// characters, answered in clear to the administrator only) and makes the user
// change it at the next login. Not available while the directory server is on.
class ForceUserToChangeItsPasswordRequestHandler : public TypedRequestHandler<client_server_protocol::ForceUserToChangeItsPasswordRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
