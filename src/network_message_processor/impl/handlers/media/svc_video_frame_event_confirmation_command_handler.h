#pragma once

#include "client_server_protocol/media/svc_video_frame_event_confirmation_command.h"

class KestroServer;
class TcpConnection;
class UserSession;

namespace network_message_processor_impl {

// Hands a receiver's confirmation of a scalable video frame to its session's
// quality manager. Nothing is sent.
class SvcVideoFrameEventConfirmationCommandHandler
{
public:
    static void handle(const client_server_protocol::SvcVideoFrameEventConfirmationCommand &message, KestroServer *server, UserSession *session,
                       TcpConnection *connection);
};

} // namespace network_message_processor_impl
