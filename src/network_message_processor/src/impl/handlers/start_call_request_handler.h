#pragma once

#include "client_server_protocol/src/start_call_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Rings the callee through the call manager; "No network connection to the callee" when none of its sessions could be reached.
class StartCallRequestHandler : public TypedRequestHandler<client_server_protocol::StartCallRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
