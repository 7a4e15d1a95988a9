#pragma once

class KestroServer;
class TcpConnection;
class UserSession;

namespace client_server_protocol {
class NetworkMessage;
}

namespace network_message_processor_impl {

// Hands a message of a logged-in session to the broadcast handler of its type.
// False, with nothing done, for a type without one.
bool dispatchToBroadcastHandler(const client_server_protocol::NetworkMessage &message, KestroServer *server,
                                UserSession *session, TcpConnection *connection);

} // namespace network_message_processor_impl
