/*
 * Forwards a move of one attachment into another text message to the attachment engine and reports
 * an engine refusal as the response's error text.
 */
#include "network_message_processor/impl/request_handler_declarations.h"

#include "engine/attachment_engine.h"
#include "engine/engine.h"
#include "engine/engine_refusal_watch.h"
#include "kestro_server_core/kestro_server.h"

namespace network_message_processor_impl {

// Moves the attachment to another text message; always answers without error.
client_server_protocol::Response *MoveAttachmentToAnotherTextMessageRequestHandler::handle()
{
    // Declared before the engine call so that it covers any refusal the call raises.
    const EngineRefusalWatch refusals;
    server()->engine()->attachmentEngine()->moveAttachmentToAnotherTextMessage(
        m_request.attachmentIdToBeMoved(), m_request.textMessageIdToMoveInto());
    if (refusals.isRefused()) {
        return new client_server_protocol::MoveAttachmentToAnotherTextMessageResponse(
            m_request.requestId(), client_server_protocol::ResponseError(refusals.text()));
    }
    return new client_server_protocol::MoveAttachmentToAnotherTextMessageResponse(
        m_request.requestId(), client_server_protocol::ResponseError());
}

} // namespace network_message_processor_impl
