/*
 * Routes a logged-in session's message to the handler class that its type names. The switch is
 * built from the broadcast handler list macro: each listed Name becomes one case that calls
 * NameHandler::handle with the message cast to its own class, together with the server, the
 * session and the connection.
 */
#include "network_message_processor/impl/broadcast_handler_dispatch.h"

#include "client_server_protocol/core/network_message.h"
#include "network_message_processor/impl/request_handler_table.h"
#include "network_message_processor/impl/request_handler_table_classes.h"

namespace network_message_processor_impl {

bool dispatchToBroadcastHandler(const client_server_protocol::NetworkMessage &message, KestroServer *server,
                                UserSession *session, TcpConnection *connection)
{
    // A decoded message is of the class its type id names.
#define NETWORK_MESSAGE_PROCESSOR_BROADCAST_CASE(Name, Declaration, Rule)                                    \
    case client_server_protocol::NetworkMessageType::Name:                                                   \
        Name##Handler::handle(static_cast<const client_server_protocol::Name &>(message), server, session, \
                              connection);                                                                   \
        return true;
    // The switch goes by the raw type value. A type that is not in the list reaches default, so no
    // handler runs, and false tells the caller that none took the message.
    switch (message.type().value()) {
        NETWORK_MESSAGE_PROCESSOR_BROADCAST_HANDLERS(NETWORK_MESSAGE_PROCESSOR_BROADCAST_CASE)
    default:
        return false;
    }
#undef NETWORK_MESSAGE_PROCESSOR_BROADCAST_CASE
}

} // namespace network_message_processor_impl
