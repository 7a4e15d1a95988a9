/*
 * Passes a receiver's SVC frame confirmation straight to that session's quality manager. The
 * server and connection arguments go unused, and nothing is sent back.
 */
#include "network_message_processor/impl/handlers/media/svc_video_frame_event_confirmation_command_handler.h"

#include "kestro_server_core/svc_video_quality_manager.h"
#include "kestro_server_core/user_session.h"

namespace network_message_processor_impl {

void SvcVideoFrameEventConfirmationCommandHandler::handle(
    const client_server_protocol::SvcVideoFrameEventConfirmationCommand &message, KestroServer *,
    UserSession *session, TcpConnection *)
{
    session->svcVideoQualityManager()->confirmSvcVideoFrameEvent(message);
}

} // namespace network_message_processor_impl
