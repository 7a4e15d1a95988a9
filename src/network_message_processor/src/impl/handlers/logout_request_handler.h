#pragma once

#include "client_server_protocol/src/logout_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Answers, then ends the requesting session on the next event-loop turn, which
// closes its connections, this one included.
class LogoutRequestHandler : public TypedRequestHandler<client_server_protocol::LogoutRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
