/*
 * Passes the requested text message id to the text-message engine for deletion and replies with an
 * empty error.
 */
#include "network_message_processor/src/impl/handlers/delete_text_message_request_handler.h"

#include "engine/src/engine.h"
#include "engine/src/text_message_engine.h"
#include "kestro_server_core/src/kestro_server.h"

namespace network_message_processor_impl {

client_server_protocol::Response *DeleteTextMessageRequestHandler::handle()
{
    // The engine call returns nothing that is checked here, so the response cannot tell whether a
    // message was found.
    server()->engine()->textMessageEngine()->deleteTextMessage(m_request.textMessageId());
    return new client_server_protocol::DeleteTextMessageResponse(m_request.requestId(), {});
}

} // namespace network_message_processor_impl
