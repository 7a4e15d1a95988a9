/*
 * Looks up the session's connections in the server's connection pool and sends the message on each
 * one in turn. An unknown session id finds no connections and sends nothing.
 */
#include "network_message_processor/impl/handlers/media/session_connections.h"

#include "kestro_server_core/kestro_server.h"
#include "tcp_connection/tcp_connection.h"
#include "tcp_connection/tcp_connection_pool.h"

namespace network_message_processor_impl {

void sendToEveryConnectionOfSession(KestroServer *server, const QByteArray &userSessionId,
                                    const client_server_protocol::NetworkMessage &message)
{
    const TcpConnectionList connections = server->tcpConnectionPool()->connectionsByUserSessionId(userSessionId);
    for (TcpConnection *connection : connections) {
        connection->sendToClient(message);
    }
}

} // namespace network_message_processor_impl
