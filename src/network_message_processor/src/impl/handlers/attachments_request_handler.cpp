/*
 * Answers an AttachmentsRequest with the attachments the engine selects for the requested ids, in
 * one synchronous call.
 */
#include "network_message_processor/src/impl/handlers/attachments_request_handler.h"

#include "client_server_protocol/src/attachments_response.h"
#include "engine/src/attachment_engine.h"
#include "engine/src/engine.h"
#include "kestro_server_core/src/kestro_server.h"
#include "persistent_data_entities/src/attachment/attachment_set.h"

namespace network_message_processor_impl {

client_server_protocol::Response *AttachmentsRequestHandler::handle()
{
    // The engine's selection goes into the response unchanged, alongside the echoed request id.
    return new client_server_protocol::AttachmentsResponse(
        m_request.requestId(),
        server()->engine()->attachmentEngine()->selectAttachmentsByAttachmentIds(m_request.attachmentIds()));
}

} // namespace network_message_processor_impl
