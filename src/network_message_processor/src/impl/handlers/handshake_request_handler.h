#pragma once

#include "client_server_protocol/src/handshake_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Records the client's protocol version on its connection (whatever it is)
// and answers with the versions the server accepts, the server's id and every
// message type it knows. Another version gets an error text in the response;
// the connection stays open.
class HandshakeRequestHandler : public TypedRequestHandler<client_server_protocol::HandshakeRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
