/*
 * Answers a request to mute or unmute a room's notifications for the requester. It rewrites the
 * requester's membership of that room with the muted flag set as asked.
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

// Mutes or unmutes the notifications of a room for the requester.
client_server_protocol::Response *SetRoomNotificationsMutedRequestHandler::handle()
{
    Engine *engine = server()->engine();
    const qint64 memberUserId = userId();
    const UserToRoomRelation relation =
        engine->userToRoomRelationEngine()->findUserToRoomRelationByUserIdAndRoomId(memberUserId, m_request.roomId());
    // Only a member can mute a room; without a membership the answer names the requester and the
    // room as not found.
    if (relation.isNull()) {
        return new client_server_protocol::SetRoomNotificationsMutedResponse(
            m_request.requestId(),
            client_server_protocol::ResponseError(
                EngineError::userToRoomRelationNotFound(memberUserId, m_request.roomId())));
    }
    // Starting from the stored properties keeps the other flags, such as moderator or archived, as
    // they were; only the muted flag follows the request.
    UserToRoomRelationProperties properties = relation.properties();
    properties.setIsNotificationsMuted(m_request.isRoomNotificationsMuted());
    // Catches a refusal from the update below, which becomes the error answer.
    const EngineRefusalWatch refusals;
    engine->userToRoomRelationEngine()->updateUserToRoomRelation(
        UserToRoomRelation(memberUserId, m_request.roomId(), properties));
    if (refusals.isRefused()) {
        return new client_server_protocol::SetRoomNotificationsMutedResponse(
            m_request.requestId(), client_server_protocol::ResponseError(refusals.text()));
    }
    return new client_server_protocol::SetRoomNotificationsMutedResponse(m_request.requestId(), {});
}

} // namespace network_message_processor_impl
