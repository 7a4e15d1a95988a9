/*
 * Looks up the user's membership in the room and puts the new personal room permissions into a
 * copy of its properties. It then writes a new relation with the same user and room ids. An
 * EngineRefusalWatch around the write turns a refusal into the response error text; otherwise the
 * answer carries no error.
 */
#include "network_message_processor/impl/request_handler_declarations.h"

#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/engine_refusal_watch.h"
#include "engine/user_to_room_relation_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "persistent_data_entities/room/user_to_room_relation.h"

#include <QtCore/QDateTime>

namespace network_message_processor_impl {

// Replaces a member's personal permissions in one room, keeping the
// membership's flags; a missing membership answers the engine's not-found text
// and creates none.
client_server_protocol::Response *SetPersonalRoomPermissionsRequestHandler::handle()
{
    UserToRoomRelationEngine *relations = server()->engine()->userToRoomRelationEngine();
    const UserToRoomRelation relation =
        relations->findUserToRoomRelationByUserIdAndRoomId(m_request.userId(), m_request.roomId());
    if (relation.isNull()) {
        return new client_server_protocol::SetPersonalRoomPermissionsResponse(
            m_request.requestId(),
            client_server_protocol::ResponseError(
                EngineError::userToRoomRelationNotFound(m_request.userId(), m_request.roomId())));
    }
    UserToRoomRelationProperties properties = relation.properties();
    properties.setPersonalRoomPermissions(m_request.personalRoomPermissions());
    const EngineRefusalWatch refusals;
    // The relation carries no timestamps here, unlike the user and room updates, so only the ids
    // and properties are rebuilt.
    relations->updateUserToRoomRelation(UserToRoomRelation(m_request.userId(), m_request.roomId(), properties));
    if (refusals.isRefused()) {
        return new client_server_protocol::SetPersonalRoomPermissionsResponse(
            m_request.requestId(), client_server_protocol::ResponseError(refusals.text()));
    }
    return new client_server_protocol::SetPersonalRoomPermissionsResponse(m_request.requestId(), {});
}

} // namespace network_message_processor_impl
