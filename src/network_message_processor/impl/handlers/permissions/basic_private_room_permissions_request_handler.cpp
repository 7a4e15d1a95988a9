/*
 * Reads the basic private-room permissions from the server property engine and returns them, with
 * the request id, in the response. There is no error path.
 */
#include "network_message_processor/impl/request_handler_declarations.h"

#include "client_server_protocol/permissions/basic_private_room_permissions_response.h"
#include "engine/engine.h"
#include "engine/server_property_engine.h"
#include "kestro_server_core/kestro_server.h"

namespace network_message_processor_impl {

// The server-wide basic permissions of private rooms.
client_server_protocol::Response *BasicPrivateRoomPermissionsRequestHandler::handle()
{
    return new client_server_protocol::BasicPrivateRoomPermissionsResponse(
        m_request.requestId(), server()->engine()->serverPropertyEngine()->basicPrivateRoomPermissions());
}

} // namespace network_message_processor_impl
