/*
 * Creates one membership with default properties for the request's user and room, and leaves the
 * engine to decide whether it may. Nothing is checked here, and any refusal the watch records
 * during the create becomes the response error.
 */
#include "network_message_processor/impl/request_handler_declarations.h"

#include "client_server_protocol/core/response_error.h"
#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/engine_refusal_watch.h"
#include "engine/room_engine.h"
#include "engine/user_to_room_relation_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/room/room_set.h"
#include "persistent_data_entities/room/user_to_room_relation.h"
#include "persistent_data_entities/room/user_to_room_relation_set.h"

namespace network_message_processor_impl {

// Makes a user a member of a public room.
client_server_protocol::Response *AddUserToPublicRoomRequestHandler::handle()
{
    // The watch exists before the create call so that a refusal made during that call is caught.
    const EngineRefusalWatch refusals;
    server()->engine()->userToRoomRelationEngine()->createUserToRoomRelation(
        UserToRoomRelation(m_request.userId(), m_request.roomId(), UserToRoomRelationProperties()));
    if (refusals.isRefused()) {
        return new client_server_protocol::AddUserToPublicRoomResponse(
            m_request.requestId(), client_server_protocol::ResponseError(refusals.text()));
    }
    return new client_server_protocol::AddUserToPublicRoomResponse(m_request.requestId(), {});
}

} // namespace network_message_processor_impl
