/*
 * Returns a room's attachment modification times for one id range.
 */
#include "network_message_processor/impl/request_handler_declarations.h"

#include "client_server_protocol/synchronisation/attachment_id_to_last_modified_response.h"
#include "engine/attachment_engine.h"
#include "engine/engine.h"
#include "kestro_server_core/kestro_server.h"

namespace network_message_processor_impl {

// The room's attachment ids in the range with their modification times.
client_server_protocol::Response *AttachmentIdToLastModifiedRequestHandler::handle()
{
    // Room and range are echoed beside the map, so the client can match the answer to its own
    // query.
    return new client_server_protocol::AttachmentIdToLastModifiedResponse(
        m_request.requestId(), m_request.roomId(), m_request.attachmentIdRange(),
        server()->engine()->attachmentEngine()->attachmentIdToLastModifiedMap(m_request.roomId(),
                                                                              m_request.attachmentIdRange()));
}

} // namespace network_message_processor_impl
