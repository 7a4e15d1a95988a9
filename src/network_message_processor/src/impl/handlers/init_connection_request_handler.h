#pragma once

#include "client_server_protocol/src/init_connection_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Binds the connection to an existing user session by the session's id, so a
// reconnecting client goes on without a new login: status 0 when the session
// exists, 1 otherwise. The id is the only credential.
class InitConnectionRequestHandler : public TypedRequestHandler<client_server_protocol::InitConnectionRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
