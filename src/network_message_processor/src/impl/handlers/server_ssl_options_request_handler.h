#pragma once

#include "client_server_protocol/src/server_ssl_options_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Answers the stored TLS options (the defaults when none were stored) with an
// empty private-key pass phrase: the pass phrase never leaves the server.
class ServerSslOptionsRequestHandler : public TypedRequestHandler<client_server_protocol::ServerSslOptionsRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
