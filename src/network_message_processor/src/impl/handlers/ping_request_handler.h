#pragma once

#include "client_server_protocol/src/ping_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Echoes the client's clock with the server's, and records the client's
// previous round trip in the session its connection is bound to, if any.
class PingRequestHandler : public TypedRequestHandler<client_server_protocol::PingRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
