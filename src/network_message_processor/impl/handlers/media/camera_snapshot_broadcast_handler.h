#pragma once

#include "client_server_protocol/media/camera_snapshot_broadcast.h"

class KestroServer;
class TcpConnection;
class UserSession;

namespace network_message_processor_impl {

// Passes the sender's camera picture to every user sharing a room with it. A
// picture claiming another user is refused with a ServerErrorEvent.
class CameraSnapshotBroadcastHandler
{
public:
    static void handle(const client_server_protocol::CameraSnapshotBroadcast &message, KestroServer *server, UserSession *session,
                       TcpConnection *connection);
};

} // namespace network_message_processor_impl
