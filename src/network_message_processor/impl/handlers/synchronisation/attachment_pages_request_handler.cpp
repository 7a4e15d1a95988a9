/*
 * Returns a room's attachments split into pages of the requested size.
 */
#include "network_message_processor/impl/request_handler_declarations.h"

#include "client_server_protocol/synchronisation/attachment_pages_response.h"
#include "engine/attachment_engine.h"
#include "engine/engine.h"
#include "kestro_server_core/kestro_server.h"

namespace network_message_processor_impl {

// The room's attachments in pages.
client_server_protocol::Response *AttachmentPagesRequestHandler::handle()
{
    // The page size comes from the request, so the client and server cut the same pages.
    return new client_server_protocol::AttachmentPagesResponse(
        m_request.requestId(), m_request.roomId(),
        server()->engine()->attachmentEngine()->attachmentPages(m_request.roomId(), m_request.attachmentsPerPage()));
}

} // namespace network_message_processor_impl
