/*
 * Answers a request to remove a user from a room. It checks that the user's membership of the room
 * exists, deletes it, and turns any refusal raised by the engine during the delete into the error
 * answer.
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

// Ends a user's membership of a public room.
client_server_protocol::Response *RemoveUserFromPublicRoomRequestHandler::handle()
{
    UserToRoomRelationEngine *relations = server()->engine()->userToRoomRelationEngine();
    // A membership that is already gone answers an error instead of an empty success, so a second
    // removal is reported as such.
    if (relations->findUserToRoomRelationByUserIdAndRoomId(m_request.userId(), m_request.roomId()).isNull()) {
        return new client_server_protocol::RemoveUserFromPublicRoomResponse(
            m_request.requestId(), client_server_protocol::ResponseError(QStringLiteral("User already removed from room")));
    }
    // Set up just before the delete, so its refusal text, if any, comes from this call.
    const EngineRefusalWatch refusals;
    relations->deleteUserToRoomRelation(m_request.userId(), m_request.roomId());
    if (refusals.isRefused()) {
        return new client_server_protocol::RemoveUserFromPublicRoomResponse(
            m_request.requestId(), client_server_protocol::ResponseError(refusals.text()));
    }
    return new client_server_protocol::RemoveUserFromPublicRoomResponse(m_request.requestId(), {});
}

} // namespace network_message_processor_impl
