/*
 * Computes one attachment summary checksum for each room of the requester and answers them keyed
 * by room id.
 */
#include "network_message_processor/src/impl/request_handler_declarations.h"

#include "client_server_protocol/src/attachment_summary_checksums_response.h"
#include "engine/src/attachment_engine.h"
#include "engine/src/engine.h"
#include "engine/src/user_to_room_relation_engine.h"
#include "kestro_server_core/src/kestro_server.h"

namespace network_message_processor_impl {

// One summary checksum of attachments per room of the requester.
client_server_protocol::Response *AttachmentSummaryChecksumsRequestHandler::handle()
{
    Engine *engine = server()->engine();
    QMap<qint64, QByteArray> checksums;
    // Rooms come from the requester's user-to-room relations, so a user in no room gets an empty
    // map.
    const FlatSet<qint64> roomIds = engine->userToRoomRelationEngine()->roomIdsByUserId(userId());
    for (const qint64 roomId : roomIds.values()) {
        // Each checksum is computed with the request's attachments-per-page value, so it depends
        // on the page size the client asked for.
        checksums.insert(roomId,
                         engine->attachmentEngine()->attachmentSummaryChecksum(roomId, m_request.attachmentsPerPage()));
    }
    return new client_server_protocol::AttachmentSummaryChecksumsResponse(m_request.requestId(), checksums);
}

} // namespace network_message_processor_impl
