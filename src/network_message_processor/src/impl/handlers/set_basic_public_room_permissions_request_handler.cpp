/*
 * Handles a request to replace the basic permissions of public rooms by passing the requested set
 * directly to the server property engine.
 */
#include "network_message_processor/src/impl/handlers/set_basic_public_room_permissions_request_handler.h"

#include "engine/src/engine.h"
#include "engine/src/server_property_engine.h"
#include "kestro_server_core/src/kestro_server.h"

namespace network_message_processor_impl {

client_server_protocol::Response *SetBasicPublicRoomPermissionsRequestHandler::handle()
{
    server()->engine()->serverPropertyEngine()->setBasicPublicRoomPermissions(
        m_request.basicPublicRoomPermissions());
    // The response always carries an empty error, since no step here can reject the request.
    return new client_server_protocol::SetBasicPublicRoomPermissionsResponse(m_request.requestId(), {});
}

} // namespace network_message_processor_impl
