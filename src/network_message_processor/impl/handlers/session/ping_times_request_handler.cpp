#include "network_message_processor/impl/request_handler_declarations.h"

#include "client_server_protocol/session/ping_times_response.h"
#include "engine/engine.h"
#include "engine/user_to_room_relation_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "kestro_server_core/user_session.h"
#include "kestro_server_core/user_session_pool.h"

namespace network_message_processor_impl {

// The latest ping times of every session of the users who share rooms with the requester, one entry per session, connected or not.
client_server_protocol::Response *PingTimesRequestHandler::handle()
{
    const FlatSet<qint64> userIds = server()->engine()->userToRoomRelationEngine()->userIdsByMutualRooms(userId());
    PingTimes pingTimes;
    const QList<UserSession *> sessions = server()->userSessionPool()->userSessionsByUserIds(userIds.values());
    for (const UserSession *session : sessions) {
        pingTimes.insert(session->userId(), session->pingTimes().lastPingTimes(m_request.maxPingTimesCount()));
    }
    return new client_server_protocol::PingTimesResponse(m_request.requestId(), pingTimes);
}

} // namespace network_message_processor_impl
