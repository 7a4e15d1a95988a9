/*
 * Answers a request to create a public room. It rejects a blank name, then stores the room and its
 * creator's moderator membership in one createRoom call under a freshly taken id, and confirms by
 * reading the room back.
 */
#include "network_message_processor/impl/request_handler_declarations.h"

#include "client_server_protocol/core/response_error.h"
#include "client_server_protocol/room/create_public_room_response.h"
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

// Creates a public room with the trimmed name; the requester becomes its
// only member and moderator.
client_server_protocol::Response *CreatePublicRoomRequestHandler::handle()
{
    // Surrounding spaces are dropped before the check and the store, so "  Team " is stored as
    // "Team" and "   " is refused as empty.
    const QString roomName = m_request.roomName().trimmed();
    if (roomName.isEmpty()) {
        return new client_server_protocol::CreatePublicRoomResponse(
            m_request.requestId(), client_server_protocol::ResponseError(QStringLiteral("Room name is empty.")));
    }
    RoomEngine *rooms = server()->engine()->roomEngine();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // The same id goes into the room and the creator's membership, so it is taken once, before
    // either is built.
    const qint64 roomId = rooms->nextRoomId();
    UserToRoomRelationProperties creatorProperties;
    creatorProperties.setIsModerator(true);
    rooms->createRoom(Room(roomId, RoomType::Public, roomName, RoomProperties(), now, now),
                      {UserToRoomRelation(userId(), roomId, creatorProperties)});
    // createRoom's outcome is learned only by reading the room back; no room under the id means a
    // storage error.
    if (rooms->findRoomByRoomId(roomId).isNull()) {
        return new client_server_protocol::CreatePublicRoomResponse(
            m_request.requestId(),
            client_server_protocol::ResponseError(QStringLiteral("Cannot create room in database.")));
    }
    return new client_server_protocol::CreatePublicRoomResponse(m_request.requestId(), roomId);
}

} // namespace network_message_processor_impl
