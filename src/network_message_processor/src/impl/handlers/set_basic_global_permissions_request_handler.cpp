/*
 * Handles a request to replace the basic global permissions: the requested set goes unchanged to
 * the server property engine, and the client gets a response.
 */
#include "network_message_processor/src/impl/handlers/set_basic_global_permissions_request_handler.h"

#include "engine/src/engine.h"
#include "engine/src/server_property_engine.h"
#include "kestro_server_core/src/kestro_server.h"

namespace network_message_processor_impl {

client_server_protocol::Response *SetBasicGlobalPermissionsRequestHandler::handle()
{
    server()->engine()->serverPropertyEngine()->setBasicGlobalPermissions(m_request.basicGlobalPermissions());
    // The empty braces mean no error; nothing in this method can refuse the request.
    return new client_server_protocol::SetBasicGlobalPermissionsResponse(m_request.requestId(), {});
}

} // namespace network_message_processor_impl
