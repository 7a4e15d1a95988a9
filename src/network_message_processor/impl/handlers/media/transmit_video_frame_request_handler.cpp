/*
 * Builds one VideoFrameEvent from the sender's user id and frame, then sends that same event to
 * every connection of each recipient session. This differs from the SVC path, which prepares a
 * separate event for each receiver.
 */
#include "network_message_processor/impl/request_handler_declarations.h"

#include "client_server_protocol/media/transmit_video_frame_response.h"
#include "client_server_protocol/media/video_frame_event.h"
#include "kestro_server_core/user_session.h"
#include "network_message_processor/impl/handlers/media/intercom_video_recipients.h"
#include "network_message_processor/impl/handlers/media/session_connections.h"

namespace network_message_processor_impl {

// Relays a plain video frame, unchanged, to the sessions watching the
// sender's stream.
client_server_protocol::Response *TransmitVideoFrameRequestHandler::handle()
{
    // A session that ended meanwhile relays nothing, but the request is still answered.
    if (const UserSession *sender = userSession()) {
        const client_server_protocol::VideoFrameEvent event(sender->userId(), m_request.videoFrame());
        for (const UserSession *receiver : intercomVideoRecipients(server(), sender)) {
            sendToEveryConnectionOfSession(server(), receiver->userSessionId(), event);
        }
    }
    return new client_server_protocol::TransmitVideoFrameResponse(m_request.requestId());
}

} // namespace network_message_processor_impl
