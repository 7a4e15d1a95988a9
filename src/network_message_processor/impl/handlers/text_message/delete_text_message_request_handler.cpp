#include "network_message_processor/impl/request_handler_declarations.h"

#include "engine/engine.h"
#include "engine/text_message_engine.h"
#include "kestro_server_core/kestro_server.h"

namespace network_message_processor_impl {

// Deletes a text message with its discussion and attachments.
client_server_protocol::Response *DeleteTextMessageRequestHandler::handle()
{
    server()->engine()->textMessageEngine()->deleteTextMessage(m_request.textMessageId());
    return new client_server_protocol::DeleteTextMessageResponse(m_request.requestId(), {});
}

} // namespace network_message_processor_impl
