/*
 * Reads the basic global permissions from the server property engine and wraps them, with the
 * request id, in the response. This handler has no error path.
 */
#include "network_message_processor/impl/request_handler_declarations.h"

#include "client_server_protocol/permissions/basic_global_permissions_response.h"
#include "engine/engine.h"
#include "engine/server_property_engine.h"
#include "kestro_server_core/kestro_server.h"

namespace network_message_processor_impl {

// The server-wide basic global permissions.
client_server_protocol::Response *BasicGlobalPermissionsRequestHandler::handle()
{
    return new client_server_protocol::BasicGlobalPermissionsResponse(
        m_request.requestId(), server()->engine()->serverPropertyEngine()->basicGlobalPermissions());
}

} // namespace network_message_processor_impl
