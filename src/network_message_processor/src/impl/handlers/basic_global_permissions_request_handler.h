/*
 * Declares the synchronous handler for a BasicGlobalPermissionsRequest; its handle() returns a new
 * response, owned by the caller, carrying the server-wide basic global permissions.
 */
#pragma once

#include "client_server_protocol/src/basic_global_permissions_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// The server-wide basic global permissions.
class BasicGlobalPermissionsRequestHandler : public TypedRequestHandler<client_server_protocol::BasicGlobalPermissionsRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
