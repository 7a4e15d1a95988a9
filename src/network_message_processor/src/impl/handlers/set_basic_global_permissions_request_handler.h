/*
 * Declares the handler for the basic global permissions request; it reuses the constructors of its
 * typed base and overrides only handle().
 */
#pragma once

#include "client_server_protocol/src/set_basic_global_permissions_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Replaces the server-wide basic global permissions; never fails.
class SetBasicGlobalPermissionsRequestHandler : public TypedRequestHandler<client_server_protocol::SetBasicGlobalPermissionsRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    // Builds a new response for the request held by the base.
    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
