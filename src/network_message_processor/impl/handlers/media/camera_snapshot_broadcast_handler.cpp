/*
 * Relays a camera snapshot after checking that the claimed sender is the session's own user, then
 * sends it to every connection of the users found to share a room with that user.
 */
#include "network_message_processor/impl/handlers/media/camera_snapshot_broadcast_handler.h"

#include "client_server_protocol/core/server_error_event.h"
#include "engine/engine.h"
#include "engine/user_to_room_relation_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "kestro_server_core/tcp_connection_finder.h"
#include "kestro_server_core/user_session.h"
#include "tcp_connection/tcp_connection.h"

namespace network_message_processor_impl {

void CameraSnapshotBroadcastHandler::handle(const client_server_protocol::CameraSnapshotBroadcast &message,
                                            KestroServer *server, UserSession *session, TcpConnection *connection)
{
    // Stops a client from sending pictures under another user's id; only the sending connection is
    // told of the refusal.
    if (message.userId() != session->userId()) {
        connection->sendToClient(
            client_server_protocol::ServerErrorEvent(QStringLiteral("session->userId() != broadcast.userId()")));
        return;
    }
    const FlatSet<qint64> userIds = server->engine()->userToRoomRelationEngine()->userIdsByMutualRooms(session->userId());
    TcpConnectionFinder(server).tcpConnectionsByUserIds(userIds).sendToAll(message);
}

} // namespace network_message_processor_impl
