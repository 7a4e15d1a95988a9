/*
 * Relays remote input in two steps. It first checks the event's controlling user against the
 * sending session. It then forwards the event, unchanged, to one connection of each of the
 * controlled user's sessions that enabled control for that user in that room.
 */
#include "network_message_processor/impl/handlers/media/remote_user_input_event_handler.h"

#include "client_server_protocol/core/server_error_event.h"
#include "kestro_server_core/kestro_server.h"
#include "kestro_server_core/remote_control_access_keeper.h"
#include "kestro_server_core/tcp_connection_finder.h"
#include "kestro_server_core/user_session.h"
#include "kestro_server_core/user_session_pool.h"
#include "tcp_connection/tcp_connection.h"

namespace network_message_processor_impl {

void RemoteUserInputEventHandler::handle(const client_server_protocol::RemoteUserInputEvent &message,
                                         KestroServer *server, UserSession *session, TcpConnection *connection)
{
    // A grant names the controlling user; input sent in another user's name
    // would pass it.
    if (message.masterUserId() != session->userId()) {
        // The error goes back only on the connection the event arrived on.
        connection->sendToClient(
            client_server_protocol::ServerErrorEvent(QStringLiteral("session->userId() != event.masterUserId()")));
        return;
    }
    const TcpConnectionFinder finder(server);
    TcpConnectionList connections;
    // Grants are kept per session, so one session of the controlled user may accept the input
    // while another does not.
    for (const UserSession *slave : server->userSessionPool()->userSessionsByUserId(message.slaveUserId())) {
        if (slave->remoteControlAccessKeeper()->isRemoteControlEnabled(message.masterUserId(), message.roomId())) {
            // One connection per session: the one the finder picks for that session id.
            connections.append(finder.tcpConnectionByUserSessionId(slave->userSessionId()));
        }
    }
    connections.sendToAll(message);
}

} // namespace network_message_processor_impl
