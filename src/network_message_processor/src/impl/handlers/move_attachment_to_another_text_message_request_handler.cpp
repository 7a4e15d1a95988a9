/*
 * Hands the attachment id and the target text message id, in that order, straight to the
 * attachment engine.
 */
#include "network_message_processor/src/impl/request_handler_declarations.h"

#include "engine/src/attachment_engine.h"
#include "engine/src/engine.h"
#include "kestro_server_core/src/kestro_server.h"

namespace network_message_processor_impl {

// Moves the attachment to another text message; always answers without error.
client_server_protocol::Response *MoveAttachmentToAnotherTextMessageRequestHandler::handle()
{
    // The engine's result is not inspected; the response below is built the same way whatever
    // happens here.
    server()->engine()->attachmentEngine()->moveAttachmentToAnotherTextMessage(
        m_request.attachmentIdToBeMoved(), m_request.textMessageIdToMoveInto());
    return new client_server_protocol::MoveAttachmentToAnotherTextMessageResponse(
        m_request.requestId(), client_server_protocol::ResponseError());
}

} // namespace network_message_processor_impl
