/*
 * Builds the ping scores answer from the mutual-room relation, the session pool and the connection
 * pool.
 */
#include "network_message_processor/impl/request_handler_declarations.h"

#include "client_server_protocol/session/ping_scores_response.h"
#include "engine/engine.h"
#include "engine/user_to_room_relation_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "kestro_server_core/user_session.h"
#include "kestro_server_core/user_session_pool.h"
#include "persistent_data_entities/ping/ping_score.h"
#include "tcp_connection/tcp_connection_pool.h"

namespace network_message_processor_impl {

// The ping score of every connected session of the users who share rooms with the requester.
client_server_protocol::Response *PingScoresRequestHandler::handle()
{
    // Whether the requester's own id is in this set depends on userIdsByMutualRooms.
    const FlatSet<qint64> userIds = server()->engine()->userToRoomRelationEngine()->userIdsByMutualRooms(userId());
    QMultiMap<qint64, PingScore> pingScores;
    const QList<UserSession *> sessions = server()->userSessionPool()->userSessionsByUserIds(userIds.values());
    for (const UserSession *session : sessions) {
        // A session with no open connection is left out.
        if (server()->tcpConnectionPool()->connectionsByUserSessionId(session->userSessionId()).isEmpty()) {
            continue;
        }
        // QMultiMap keeps one entry per session, so a user with two connected sessions appears
        // twice under one id.
        pingScores.insert(session->userId(), PingScore::fromPingTimes(session->pingTimes()));
    }
    return new client_server_protocol::PingScoresResponse(m_request.requestId(), pingScores);
}

} // namespace network_message_processor_impl
