#include "network_message_processor/impl/request_handler_declarations.h"

#include "engine/attachment_engine.h"
#include "engine/engine.h"
#include "kestro_server_core/kestro_server.h"

namespace network_message_processor_impl {

// Moves the attachment to another text message; always answers without error.
client_server_protocol::Response *MoveAttachmentToAnotherTextMessageRequestHandler::handle()
{
    server()->engine()->attachmentEngine()->moveAttachmentToAnotherTextMessage(
        m_request.attachmentIdToBeMoved(), m_request.textMessageIdToMoveInto());
    return new client_server_protocol::MoveAttachmentToAnotherTextMessageResponse(
        m_request.requestId(), client_server_protocol::ResponseError());
}

} // namespace network_message_processor_impl
