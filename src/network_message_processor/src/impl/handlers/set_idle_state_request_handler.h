#pragma once

#include "client_server_protocol/src/set_idle_state_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Stores the client's idle flag in its session (presence follows); always
// succeeds.
class SetIdleStateRequestHandler : public TypedRequestHandler<client_server_protocol::SetIdleStateRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
