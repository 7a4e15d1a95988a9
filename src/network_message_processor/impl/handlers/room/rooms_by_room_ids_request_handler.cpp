#include "network_message_processor/impl/request_handler_declarations.h"

#include "client_server_protocol/core/response_error.h"
#include "client_server_protocol/room/rooms_by_room_ids_response.h"
#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/room_engine.h"
#include "engine/user_to_room_relation_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "network_message_processor/impl/frame_fitted_answer.h"
#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/room/room_set.h"
#include "persistent_data_entities/room/user_to_room_relation.h"
#include "persistent_data_entities/room/user_to_room_relation_set.h"

namespace network_message_processor_impl {

// Answers the requested rooms that the requester belongs to, with every
// membership of them.
client_server_protocol::Response *RoomsByRoomIdsRequestHandler::handle()
{
    Engine *engine = server()->engine();
    UserToRoomRelationEngine *relations = engine->userToRoomRelationEngine();
    const RoomSet rooms = engine->roomEngine()
                              ->selectRoomsByRoomIds(m_request.roomIds())
                              .roomsByRoomIds(relations->roomIdsByUserId(userId()));
    QList<QList<UserToRoomRelation>> membershipsByRoom;
    for (const Room &room : rooms) {
        membershipsByRoom.append(relations->selectUserToRoomRelationsByRoomId(room.roomId()).relations());
    }
    // The lowest room ids travel first, each with all its members; the client
    // asks again for the rooms it lacks.
    const auto build = [this, &rooms, &membershipsByRoom](qsizetype count) -> client_server_protocol::Response * {
        QList<UserToRoomRelation> memberships;
        for (qsizetype i = 0; i < count && i < membershipsByRoom.size(); ++i) {
            memberships.append(membershipsByRoom.at(i));
        }
        return new client_server_protocol::RoomsByRoomIdsResponse(
            m_request.requestId(), count >= rooms.size() ? rooms : RoomSet(rooms.rooms().first(count)),
            UserToRoomRelationSet(memberships));
    };
    return FrameFittedAnswer::build(*this, rooms.size(), build);
}

} // namespace network_message_processor_impl
