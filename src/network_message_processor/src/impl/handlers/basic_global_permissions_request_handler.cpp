/*
 * Answers a BasicGlobalPermissionsRequest from the server property engine.
 */
#include "network_message_processor/src/impl/request_handler_declarations.h"

#include "client_server_protocol/src/basic_global_permissions_response.h"
#include "engine/src/engine.h"
#include "engine/src/server_property_engine.h"
#include "kestro_server_core/src/kestro_server.h"

namespace network_message_processor_impl {

// The server-wide basic global permissions.
client_server_protocol::Response *BasicGlobalPermissionsRequestHandler::handle()
{
    // The permissions are read from server properties and not per requester, so every user gets
    // the same answer; only the request id differs.
    return new client_server_protocol::BasicGlobalPermissionsResponse(
        m_request.requestId(), server()->engine()->serverPropertyEngine()->basicGlobalPermissions());
}

} // namespace network_message_processor_impl
