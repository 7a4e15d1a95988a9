#include "network_message_processor/impl/request_handler_declarations.h"

namespace network_message_processor_impl {

// Broadcast text messages are not delivered by this server: the request is
// refused with an error, so the sender does not take it for sent.
client_server_protocol::Response *BroadcastTextMessageRequestHandler::handle()
{
    return new client_server_protocol::BroadcastTextMessageResponse(
        m_request.requestId(),
        client_server_protocol::ResponseError(QStringLiteral("Broadcast text messages are not supported.")));
}

} // namespace network_message_processor_impl
