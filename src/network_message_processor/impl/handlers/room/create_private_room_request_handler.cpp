/*
 * Answers a request for a private room between the requester and another user. It reuses the
 * existing room when the requester's membership of it is archived, and otherwise creates one. It
 * reports the room id or an error text. Creation is checked by looking the pair's room up again,
 * not by a result from createPrivateRoom.
 */
#include "network_message_processor/impl/request_handler_declarations.h"

#include "client_server_protocol/core/response_error.h"
#include "client_server_protocol/room/create_private_room_response.h"
#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/room_engine.h"
#include "engine/user_to_room_relation_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/room/room_set.h"
#include "persistent_data_entities/room/user_to_room_relation.h"
#include "persistent_data_entities/room/user_to_room_relation_set.h"

namespace network_message_processor_impl {

// Opens the private room of the requester and another user: creates it, or
// brings it back when the requester had archived it.
client_server_protocol::Response *CreatePrivateRoomRequestHandler::handle()
{
    Engine *engine = server()->engine();
    RoomEngine *rooms = engine->roomEngine();
    const Room existing = rooms->findPrivateRoom(userId(), m_request.userId());
    if (!existing.isNull()) {
        // An existing room is reused only through the requester's own membership; a room without
        // one answers a not-found error.
        const UserToRoomRelation relation =
            engine->userToRoomRelationEngine()->findUserToRoomRelationByUserIdAndRoomId(userId(), existing.roomId());
        if (relation.isNull()) {
            return new client_server_protocol::CreatePrivateRoomResponse(
                m_request.requestId(),
                client_server_protocol::ResponseError(
                    EngineError::userToRoomRelationNotFound(userId(), existing.roomId())));
        }
        // A room the requester has not archived is already open to him, so asking again answers an
        // error rather than the id.
        if (!relation.properties().isArchived()) {
            return new client_server_protocol::CreatePrivateRoomResponse(
                m_request.requestId(),
                client_server_protocol::ResponseError(QStringLiteral("UserToRoomRelationState::Abandoned expected")));
        }
        // Default-constructed properties replace the archived ones, so no earlier flag of the
        // requester's membership, such as muting, is carried over.
        engine->userToRoomRelationEngine()->updateUserToRoomRelation(
            UserToRoomRelation(userId(), existing.roomId(), UserToRoomRelationProperties()));
        return new client_server_protocol::CreatePrivateRoomResponse(m_request.requestId(), existing.roomId());
    }
    // A refused room (an unknown user, or the requester twice) is not found
    // afterwards either.
    rooms->createPrivateRoom(userId(), m_request.userId());
    const Room created = rooms->findPrivateRoom(userId(), m_request.userId());
    if (created.isNull()) {
        return new client_server_protocol::CreatePrivateRoomResponse(
            m_request.requestId(),
            client_server_protocol::ResponseError(QStringLiteral("Cannot create room in database.")));
    }
    return new client_server_protocol::CreatePrivateRoomResponse(m_request.requestId(), created.roomId());
}

} // namespace network_message_processor_impl
