#pragma once

#include "client_server_protocol/src/end_call_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Ends a call through the call manager; always without error, except "Permission denied." for a user who takes no part in the call.
class EndCallRequestHandler : public TypedRequestHandler<client_server_protocol::EndCallRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
