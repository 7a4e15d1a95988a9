/*
 * Validates in one pass, then writes in a second. The user must exist, and for each requested room
 * the room must exist and the user must not already be a member; the first failure answers with
 * the engine's error for it. Only then are memberships created with default properties under one
 * EngineRefusalWatch, and on success the response lists the requested room ids.
 */
#include "network_message_processor/impl/request_handler_declarations.h"

#include "client_server_protocol/core/response_error.h"
#include "client_server_protocol/room/add_user_to_public_rooms_response.h"
#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/engine_refusal_watch.h"
#include "engine/room_engine.h"
#include "engine/user_engine.h"
#include "engine/user_to_room_relation_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/room/room_set.h"
#include "persistent_data_entities/room/user_to_room_relation.h"
#include "persistent_data_entities/room/user_to_room_relation_set.h"
#include "persistent_data_entities/user/user.h"

namespace network_message_processor_impl {

// Makes a user a member of several public rooms; answers the rooms in
// ascending order. Every room is checked before any is joined, so that a
// refusal leaves the user's memberships as they were.
client_server_protocol::Response *AddUserToPublicRoomsRequestHandler::handle()
{
    using client_server_protocol::AddUserToPublicRoomsResponse;
    using client_server_protocol::ResponseError;
    Engine *engine = server()->engine();
    UserToRoomRelationEngine *relations = engine->userToRoomRelationEngine();
    const qint64 memberUserId = m_request.userId();
    if (engine->userEngine()->findUserByUserId(memberUserId).isNull()) {
        return new AddUserToPublicRoomsResponse(m_request.requestId(),
                                                ResponseError(EngineError::userNotFound(memberUserId)));
    }
    // Rooms are checked in ascending id order, so if rooms 7 and 3 are both missing, the error
    // names room 3.
    for (const qint64 roomId : m_request.roomIds().values()) {
        if (engine->roomEngine()->findRoomByRoomId(roomId).isNull()) {
            return new AddUserToPublicRoomsResponse(m_request.requestId(),
                                                    ResponseError(EngineError::roomNotFound(roomId)));
        }
        // One existing membership fails the whole request, even when every other room is new.
        if (!relations->findUserToRoomRelationByUserIdAndRoomId(memberUserId, roomId).isNull()) {
            return new AddUserToPublicRoomsResponse(
                m_request.requestId(), ResponseError(EngineError::userToRoomRelationAlreadyExists(memberUserId, roomId)));
        }
    }
    const EngineRefusalWatch refusals;
    for (const qint64 roomId : m_request.roomIds().values()) {
        relations->createUserToRoomRelation(UserToRoomRelation(memberUserId, roomId, UserToRoomRelationProperties()));
    }
    // The create loop does not stop at a refusal: later rooms are still attempted before the
    // refusal is answered.
    if (refusals.isRefused()) {
        return new AddUserToPublicRoomsResponse(m_request.requestId(), ResponseError(refusals.text()));
    }
    // Once the user exists, an empty room list passes both loops and answers success with no
    // rooms.
    return new AddUserToPublicRoomsResponse(m_request.requestId(), {}, m_request.roomIds().values());
}

} // namespace network_message_processor_impl
