#pragma once

#include "client_server_protocol/src/set_user_name_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Renames a user to a valid name that nobody holds (its own name counts as held).
class SetUserNameRequestHandler : public TypedRequestHandler<client_server_protocol::SetUserNameRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
