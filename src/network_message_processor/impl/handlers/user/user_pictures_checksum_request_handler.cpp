/*
 * Computes two picture checksums with the same engine call over two id lists: every user's id, and
 * the ids that share a room with the requester.
 */
#include "network_message_processor/impl/request_handler_declarations.h"

#include "client_server_protocol/user/user_pictures_checksum_response.h"
#include "engine/engine.h"
#include "engine/user_engine.h"
#include "engine/user_picture_engine.h"
#include "engine/user_to_room_relation_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "persistent_data_entities/user/user_set.h"

namespace network_message_processor_impl {

// Answers the checksums over the pictures of all users and of the users who
// share a room with the requester.
client_server_protocol::Response *UserPicturesChecksumRequestHandler::handle()
{
    Engine *engine = server()->engine();
    UserPictureEngine *pictures = engine->userPictureEngine();
    // Reads every user to get all ids.
    const QByteArray allChecksum =
        pictures->usersPicturesChecksumByUsersIds(engine->userEngine()->selectAllUsers().userIds());
    // The mutual-room ids come from the room-relation engine for the session's user.
    const QByteArray byMutualRoomsChecksum = pictures->usersPicturesChecksumByUsersIds(
        engine->userToRoomRelationEngine()->userIdsByMutualRooms(userId()));
    // The mutual-room checksum is passed first and the all-users checksum second.
    return new client_server_protocol::UserPicturesChecksumResponse(m_request.requestId(), byMutualRoomsChecksum,
                                                                    allChecksum);
}

} // namespace network_message_processor_impl
