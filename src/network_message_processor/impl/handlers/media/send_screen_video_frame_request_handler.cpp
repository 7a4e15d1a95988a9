#include "network_message_processor/impl/request_handler_declarations.h"

#include "client_server_protocol/media/screen_video_frame_event.h"
#include "kestro_server_core/tcp_connection_finder.h"
#include "kestro_server_core/user_session.h"

namespace network_message_processor_impl {

// Relays a screen frame to every room member's connection; the sharing
// session itself gets it only with screen-sharing echo on.
client_server_protocol::Response *SendScreenVideoFrameRequestHandler::handle()
{
    if (const UserSession *sender = userSession()) {
        const client_server_protocol::ScreenVideoFrameEvent event(m_request.roomId(), sender->userId(),
                                                                  m_request.screenVideoFrameData());
        TcpConnectionList connections = TcpConnectionFinder(server()).tcpConnectionsByRoomId(m_request.roomId());
        if (!sender->userSessionSettings().isScreenSharingEchoEnabled()) {
            connections.removeAllByUserSessionId(sender->userSessionId());
        }
        connections.sendToAll(event);
    }
    return new client_server_protocol::SendScreenVideoFrameResponse(m_request.requestId(), {});
}

} // namespace network_message_processor_impl
