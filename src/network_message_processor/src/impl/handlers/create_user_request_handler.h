#pragma once

#include "client_server_protocol/src/create_user_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Creates an active, non-administrator user from a valid new name and password
// and answers the stored user; a refused name or password creates nothing.
class CreateUserRequestHandler : public TypedRequestHandler<client_server_protocol::CreateUserRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
