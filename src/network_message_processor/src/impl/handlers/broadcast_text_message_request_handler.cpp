/*
 * Refuses every BroadcastTextMessageRequest, whatever it contains.
 */
#include "network_message_processor/src/impl/handlers/broadcast_text_message_request_handler.h"

namespace network_message_processor_impl {

client_server_protocol::Response *BroadcastTextMessageRequestHandler::handle()
{
    // The refusal is a typed error response echoing the request id, so the client sees a failure
    // tied to its own request.
    return new client_server_protocol::BroadcastTextMessageResponse(
        m_request.requestId(),
        client_server_protocol::ResponseError(QStringLiteral("Broadcast text messages are not supported.")));
}

} // namespace network_message_processor_impl
