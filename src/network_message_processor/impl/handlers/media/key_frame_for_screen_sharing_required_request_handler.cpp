#include "network_message_processor/impl/request_handler_declarations.h"

#include "client_server_protocol/media/key_frame_for_screen_sharing_required_event.h"
#include "kestro_server_core/tcp_connection_finder.h"

namespace network_message_processor_impl {

// Asks every session of the screen publisher for a new key frame of the
// room's shared screen.
client_server_protocol::Response *KeyFrameForScreenSharingRequiredRequestHandler::handle()
{
    TcpConnectionFinder(server())
        .tcpConnectionsByUserId(m_request.screenPublisherUserId())
        .sendToAll(client_server_protocol::KeyFrameForScreenSharingRequiredEvent(m_request.roomId()));
    return new client_server_protocol::KeyFrameForScreenSharingRequiredResponse(m_request.requestId(), {});
}

} // namespace network_message_processor_impl
