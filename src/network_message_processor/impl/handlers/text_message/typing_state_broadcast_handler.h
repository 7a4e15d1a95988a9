#pragma once

#include "client_server_protocol/text_message/typing_state_broadcast.h"

class KestroServer;
class TcpConnection;
class UserSession;

namespace network_message_processor_impl {

// Passes a typing state to the room's members, the sender's other sessions
// included, not the sending session, always in the sender's own name.
class TypingStateBroadcastHandler
{
public:
    static void handle(const client_server_protocol::TypingStateBroadcast &message, KestroServer *server, UserSession *session,
                       TcpConnection *connection);
};

} // namespace network_message_processor_impl
