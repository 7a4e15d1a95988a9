#pragma once

#include "client_server_protocol/media/notify_screen_sharing_finished_command.h"

class KestroServer;
class TcpConnection;
class UserSession;

namespace network_message_processor_impl {

// The sender stopped sharing its screen in the room: its remote-control grant
// there ends, and the room's members learn it (the sending session only with
// screen-sharing echo on).
class NotifyScreenSharingFinishedCommandHandler
{
public:
    static void handle(const client_server_protocol::NotifyScreenSharingFinishedCommand &message, KestroServer *server, UserSession *session,
                       TcpConnection *connection);
};

} // namespace network_message_processor_impl
