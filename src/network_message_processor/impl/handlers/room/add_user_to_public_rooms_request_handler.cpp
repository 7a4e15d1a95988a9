#include "network_message_processor/impl/request_handler_declarations.h"

#include "client_server_protocol/core/response_error.h"
#include "client_server_protocol/room/add_user_to_public_rooms_response.h"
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

// Makes a user a member of several public rooms; answers the rooms in
// ascending order.
client_server_protocol::Response *AddUserToPublicRoomsRequestHandler::handle()
{
    UserToRoomRelationEngine *relations = server()->engine()->userToRoomRelationEngine();
    for (const qint64 roomId : m_request.roomIds().values()) {
        relations->createUserToRoomRelation(UserToRoomRelation(m_request.userId(), roomId, UserToRoomRelationProperties()));
    }
    return new client_server_protocol::AddUserToPublicRoomsResponse(m_request.requestId(), {},
                                                                    m_request.roomIds().values());
}

} // namespace network_message_processor_impl
