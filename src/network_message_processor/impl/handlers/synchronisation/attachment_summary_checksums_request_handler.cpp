/*
 * Returns one attachment checksum per room the requester belongs to.
 */
#include "network_message_processor/impl/request_handler_declarations.h"

#include "client_server_protocol/synchronisation/attachment_summary_checksums_response.h"
#include "engine/attachment_engine.h"
#include "engine/engine.h"
#include "engine/user_to_room_relation_engine.h"
#include "kestro_server_core/kestro_server.h"

namespace network_message_processor_impl {

// One summary checksum of attachments per room of the requester.
client_server_protocol::Response *AttachmentSummaryChecksumsRequestHandler::handle()
{
    Engine *engine = server()->engine();
    QMap<qint64, QByteArray> checksums;
    // A user in no room gets an empty map.
    const FlatSet<qint64> roomIds = engine->userToRoomRelationEngine()->roomIdsByUserId(userId());
    for (const qint64 roomId : roomIds.values()) {
        // One engine call per room. The request's page size is passed so each checksum matches
        // pages of that size.
        checksums.insert(roomId,
                         engine->attachmentEngine()->attachmentSummaryChecksum(roomId, m_request.attachmentsPerPage()));
    }
    return new client_server_protocol::AttachmentSummaryChecksumsResponse(m_request.requestId(), checksums);
}

} // namespace network_message_processor_impl
