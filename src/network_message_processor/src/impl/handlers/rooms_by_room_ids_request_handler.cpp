/*
 * Answers rooms the client asked for, limited to those the requester belongs to, together with
 * every user-to-room relation of each answered room.
 */
#include "network_message_processor/src/impl/handlers/rooms_by_room_ids_request_handler.h"

#include "client_server_protocol/src/response_error.h"
#include "engine/src/engine.h"
#include "engine/src/engine_error.h"
#include "engine/src/room_engine.h"
#include "engine/src/user_to_room_relation_engine.h"
#include "kestro_server_core/src/kestro_server.h"
#include "persistent_data_entities/src/room/room.h"
#include "persistent_data_entities/src/room/room_set.h"
#include "persistent_data_entities/src/room/user_to_room_relation.h"
#include "persistent_data_entities/src/room/user_to_room_relation_set.h"

namespace network_message_processor_impl {

client_server_protocol::Response *RoomsByRoomIdsRequestHandler::handle()
{
    Engine *engine = server()->engine();
    UserToRoomRelationEngine *relations = engine->userToRoomRelationEngine();
    // Intersects the requested ids with the requester's rooms: asking for rooms 1, 2 and 3 while a
    // member of 2, 3 and 5 yields rooms 2 and 3 only.
    const RoomSet rooms = engine->roomEngine()
                              ->selectRoomsByRoomIds(m_request.roomIds())
                              .roomsByRoomIds(relations->roomIdsByUserId(userId()));
    QList<UserToRoomRelation> memberships;
    // Each kept room adds all of its relations, those of other members included, so the client
    // sees each answered room's full membership.
    for (const Room &room : rooms) {
        memberships.append(relations->selectUserToRoomRelationsByRoomId(room.roomId()).relations());
    }
    return new client_server_protocol::RoomsByRoomIdsResponse(m_request.requestId(), rooms,
                                                              UserToRoomRelationSet(memberships));
}

} // namespace network_message_processor_impl
