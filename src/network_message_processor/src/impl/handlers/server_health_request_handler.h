#pragma once

#include "client_server_protocol/src/server_health_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Answers the server's health snapshot (at most a second old), version,
// protocol versions, uptime and the numbers of connections and sessions.
class ServerHealthRequestHandler : public TypedRequestHandler<client_server_protocol::ServerHealthRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
