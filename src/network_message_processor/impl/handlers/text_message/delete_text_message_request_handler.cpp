/*
 * Deletes one text message by id through the text message engine and answers with an empty
 * success, or with the engine's refusal text as an error.
 */
#include "network_message_processor/impl/request_handler_declarations.h"

#include "engine/engine.h"
#include "engine/engine_refusal_watch.h"
#include "engine/text_message_engine.h"
#include "kestro_server_core/kestro_server.h"

namespace network_message_processor_impl {

// Deletes a text message with its discussion and attachments.
client_server_protocol::Response *DeleteTextMessageRequestHandler::handle()
{
    // Created before the delete so that any refusal raised during it is recorded; it is read right
    // after the call.
    const EngineRefusalWatch refusals;
    server()->engine()->textMessageEngine()->deleteTextMessage(m_request.textMessageId());
    if (refusals.isRefused()) {
        return new client_server_protocol::DeleteTextMessageResponse(
            m_request.requestId(), client_server_protocol::ResponseError(refusals.text()));
    }
    return new client_server_protocol::DeleteTextMessageResponse(m_request.requestId(), {});
}

} // namespace network_message_processor_impl
