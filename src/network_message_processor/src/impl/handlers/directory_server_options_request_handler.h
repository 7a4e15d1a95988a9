#pragma once

#include "client_server_protocol/src/directory_server_options_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Answers the stored directory options (the defaults when none are stored)
// with the administrator password blanked: it never leaves the server.
class DirectoryServerOptionsRequestHandler
    : public TypedRequestHandler<client_server_protocol::DirectoryServerOptionsRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
