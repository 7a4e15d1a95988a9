#pragma once

#include "client_server_protocol/attachment/attachment_checksum_calculation_progress_broadcast.h"

class KestroServer;
class TcpConnection;
class UserSession;

namespace network_message_processor_impl {

// Passes a client's hashing progress to every member of the attachment's
// room, the sender's own connections included. The permission check lets
// only a sender through who may read that room. An unknown attachment is
// logged and the broadcast dropped.
class AttachmentChecksumCalculationProgressBroadcastHandler
{
public:
    static void handle(const client_server_protocol::AttachmentChecksumCalculationProgressBroadcast &message, KestroServer *server, UserSession *session,
                       TcpConnection *connection);
};

} // namespace network_message_processor_impl
