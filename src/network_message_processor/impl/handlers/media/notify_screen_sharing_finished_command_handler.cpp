/*
 * Handles the screen-sharing-finished command in three steps: withdraw the session's remote
 * control in the room, collect the room's connections, then broadcast one
 * ScreenSharingFinishedEvent carrying the room and the sender's user id.
 */
#include "network_message_processor/impl/handlers/media/notify_screen_sharing_finished_command_handler.h"

#include "client_server_protocol/media/screen_sharing_finished_event.h"
#include "kestro_server_core/remote_control_access_keeper.h"
#include "kestro_server_core/tcp_connection_finder.h"
#include "kestro_server_core/user_session.h"

namespace network_message_processor_impl {

void NotifyScreenSharingFinishedCommandHandler::handle(
    const client_server_protocol::NotifyScreenSharingFinishedCommand &message, KestroServer *server,
    UserSession *session, TcpConnection *)
{
    session->remoteControlAccessKeeper()->disableRemoteControlInRoom(message.roomId());
    TcpConnectionList connections = TcpConnectionFinder(server).tcpConnectionsByRoomId(message.roomId());
    // Without echo, only the connections bound to this session id are dropped, so the same user's
    // other sessions still receive the event.
    if (!session->userSessionSettings().isScreenSharingEchoEnabled()) {
        connections.removeAllByUserSessionId(session->userSessionId());
    }
    connections.sendToAll(client_server_protocol::ScreenSharingFinishedEvent(message.roomId(), session->userId()));
}

} // namespace network_message_processor_impl
