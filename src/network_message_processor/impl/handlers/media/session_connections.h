#pragma once

#include <QtCore/QByteArray>

class KestroServer;

namespace client_server_protocol {
class NetworkMessage;
}

namespace network_message_processor_impl {

// A copy of the message to every connection bound to the session id, not only
// the newest one that TcpConnectionFinder would pick.
void sendToEveryConnectionOfSession(KestroServer *server, const QByteArray &userSessionId,
                                    const client_server_protocol::NetworkMessage &message);

} // namespace network_message_processor_impl
