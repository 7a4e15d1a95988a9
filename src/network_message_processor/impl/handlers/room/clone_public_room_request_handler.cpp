/*
 * Answers a request to copy a public room. It checks that the source room exists and builds a new
 * room under a fresh id, with a copy of each source membership. It stores the room and the
 * memberships in one createRoom call, then confirms the result by reading the new room back.
 */
#include "network_message_processor/impl/request_handler_declarations.h"

#include "client_server_protocol/core/response_error.h"
#include "client_server_protocol/room/clone_public_room_response.h"
#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/room_engine.h"
#include "engine/user_to_room_relation_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/room/room_set.h"
#include "persistent_data_entities/room/user_to_room_relation.h"
#include "persistent_data_entities/room/user_to_room_relation_set.h"

#include <QtCore/QDateTime>

namespace network_message_processor_impl {

// Creates a public room with the members of another one, each with its own
// flags; a requester who is a member becomes a moderator of the clone. The
// clone has default room properties and no messages.
client_server_protocol::Response *ClonePublicRoomRequestHandler::handle()
{
    Engine *engine = server()->engine();
    RoomEngine *rooms = engine->roomEngine();
    const qint64 sourceRoomId = m_request.roomIdToBeCloned();
    // The source must exist before an id is taken; a missing one answers an error naming the
    // source id and stores nothing.
    if (rooms->findRoomByRoomId(sourceRoomId).isNull()) {
        return new client_server_protocol::ClonePublicRoomResponse(
            m_request.requestId(), client_server_protocol::ResponseError(EngineError::roomNotFound(sourceRoomId)));
    }
    // Taken before the memberships are built, since each copied membership must already carry the
    // new room's id.
    const qint64 roomId = rooms->nextRoomId();
    QList<UserToRoomRelation> relations;
    const UserToRoomRelationSet sourceRelations =
        engine->userToRoomRelationEngine()->selectUserToRoomRelationsByRoomId(sourceRoomId);
    for (const UserToRoomRelation &source : sourceRelations.relations()) {
        // A copy of the source properties, so setting the moderator flag below changes only the
        // clone's membership, not the source's.
        UserToRoomRelationProperties properties = source.properties();
        if (source.userId() == userId()) {
            properties.setIsModerator(true);
        }
        relations.append(UserToRoomRelation(source.userId(), roomId, properties));
    }
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    rooms->createRoom(Room(roomId, RoomType::Public, m_request.clonedRoomName(), RoomProperties(), now, now), relations);
    // createRoom's outcome is learned by reading the room back: if no room has the new id, the
    // answer is a storage error.
    if (rooms->findRoomByRoomId(roomId).isNull()) {
        return new client_server_protocol::ClonePublicRoomResponse(
            m_request.requestId(),
            client_server_protocol::ResponseError(QStringLiteral("Cannot create room in database.")));
    }
    return new client_server_protocol::ClonePublicRoomResponse(m_request.requestId(), roomId);
}

} // namespace network_message_processor_impl
