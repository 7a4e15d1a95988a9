#pragma once

#include "client_server_protocol/src/set_directory_server_options_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Stores the directory options as sent, except the administrator password:
// the stored one is kept unless the request asks to replace it (an empty one
// then clears it). Options equal to the stored ones write nothing and start
// no synchronisation run; changed ones start one and end directory logins in
// progress. A record that could not be read is refused.
class SetDirectoryServerOptionsRequestHandler
    : public TypedRequestHandler<client_server_protocol::SetDirectoryServerOptionsRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
