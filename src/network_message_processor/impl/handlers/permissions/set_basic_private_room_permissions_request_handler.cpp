/*
 * Writes the request's basic private-room permissions into the server property engine, then
 * answers with the request id and no error, whatever the write did.
 */
#include "network_message_processor/impl/request_handler_declarations.h"

#include "engine/engine.h"
#include "engine/server_property_engine.h"
#include "kestro_server_core/kestro_server.h"

namespace network_message_processor_impl {

// Replaces the server-wide basic permissions of private rooms; never fails.
client_server_protocol::Response *SetBasicPrivateRoomPermissionsRequestHandler::handle()
{
    server()->engine()->serverPropertyEngine()->setBasicPrivateRoomPermissions(
        m_request.basicPrivateRoomPermissions());
    return new client_server_protocol::SetBasicPrivateRoomPermissionsResponse(m_request.requestId(), {});
}

} // namespace network_message_processor_impl
