#pragma once

#include "client_server_protocol/media/remote_user_input_event.h"

class KestroServer;
class TcpConnection;
class UserSession;

namespace network_message_processor_impl {

// Relays a controlling user's input to the sessions of the controlled user
// that granted it control in the room. Only the controlling user itself may
// send it: input on another user's behalf is refused with a ServerErrorEvent
// and relayed to nobody.
class RemoteUserInputEventHandler
{
public:
    static void handle(const client_server_protocol::RemoteUserInputEvent &message, KestroServer *server, UserSession *session,
                       TcpConnection *connection);
};

} // namespace network_message_processor_impl
