/*
 * Relays one session's typing state to every connection in the room except the sending session's
 * own. The message is rebuilt with the session's user id, so the client's user field is ignored.
 */
#include "network_message_processor/impl/handlers/text_message/typing_state_broadcast_handler.h"

#include "kestro_server_core/tcp_connection_finder.h"
#include "kestro_server_core/user_session.h"

namespace network_message_processor_impl {

void TypingStateBroadcastHandler::handle(const client_server_protocol::TypingStateBroadcast &message,
                                         KestroServer *server, UserSession *session, TcpConnection *)
{
    TcpConnectionList connections = TcpConnectionFinder(server).tcpConnectionsByRoomId(message.roomId());
    // Only the sending session's connections are dropped, so the same user's other sessions still
    // see the state.
    connections.removeAllByUserSessionId(session->userSessionId());
    // The typing user is the sender, whoever the client named.
    connections.sendToAll(client_server_protocol::TypingStateBroadcast(session->userId(), message.roomId(),
                                                                       message.isTyping(),
                                                                       message.editingTextMessageId()));
}

} // namespace network_message_processor_impl
