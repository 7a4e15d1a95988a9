#pragma once

#include "client_server_protocol/src/accept_call_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Accepts a call through the call manager; "Network connection to the caller was lost" for an unknown or ended call or an unreachable caller, "Permission denied." for a session of another user than the callee.
class AcceptCallRequestHandler : public TypedRequestHandler<client_server_protocol::AcceptCallRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
