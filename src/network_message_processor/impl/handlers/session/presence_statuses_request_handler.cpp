#include "network_message_processor/impl/request_handler_declarations.h"

#include "client_server_protocol/session/presence_statuses_response.h"
#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/user_engine.h"
#include "engine/user_to_room_relation_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "kestro_server_core/presence_status_manager.h"
#include "persistent_data_entities/user/user.h"
#include "persistent_data_entities/user/user_set.h"

#include <QtCore/QDebug>

namespace network_message_processor_impl {

// The presence statuses of the users the requester may see (everybody for an
// administrator, else the users sharing a room with him, and himself), only
// those listed when the request lists any; ids he may not see, or of users
// that do not exist, are left out without an error.
client_server_protocol::Response *PresenceStatusesRequestHandler::handle()
{
    Engine *engine = server()->engine();
    QMap<qint64, PresenceStatus> statuses;
    const User requester = engine->userEngine()->findUserByUserId(userId());
    if (requester.isNull()) {
        qCritical() << EngineError::userNotFound(userId());
        return new client_server_protocol::PresenceStatusesResponse(m_request.requestId(), statuses);
    }
    FlatSet<qint64> visible = requester.isAdmin() ? engine->userEngine()->selectAllUsers().userIds()
                                                  : engine->userToRoomRelationEngine()->userIdsByMutualRooms(userId());
    visible.insert(userId());
    PresenceStatusManager *presence = server()->presenceStatusManager();
    for (const qint64 id : visible.values()) {
        if (!m_request.userIds().isEmptyOrContains(id)) {
            continue;
        }
        statuses.insert(id, presence ? presence->finalPresenceStatus(id) : PresenceStatus(PresenceStatus::Offline));
    }
    return new client_server_protocol::PresenceStatusesResponse(m_request.requestId(), statuses);
}

} // namespace network_message_processor_impl
