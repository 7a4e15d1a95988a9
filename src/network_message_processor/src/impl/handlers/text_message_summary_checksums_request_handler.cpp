/*
 * Answers a map from each room the requester belongs to, by id, to the text message engine's
 * summary checksum for that room. Each checksum is computed with the page size the client asks
 * for.
 */
#include "network_message_processor/src/impl/handlers/text_message_summary_checksums_request_handler.h"

#include "engine/src/engine.h"
#include "engine/src/text_message_engine.h"
#include "engine/src/user_to_room_relation_engine.h"
#include "kestro_server_core/src/kestro_server.h"

namespace network_message_processor_impl {

client_server_protocol::Response *TextMessageSummaryChecksumsRequestHandler::handle()
{
    Engine *engine = server()->engine();
    // QMap keeps the room ids sorted; a user who belongs to no rooms gets an empty map.
    QMap<qint64, QByteArray> roomIdToChecksum;
    const FlatSet<qint64> roomIds = engine->userToRoomRelationEngine()->roomIdsByUserId(userId());
    for (const qint64 roomId : roomIds.values()) {
        // Each room id is inserted only once, because the ids come from a set.
        roomIdToChecksum.insert(roomId, engine->textMessageEngine()->textMessageSummaryChecksum(
                                            roomId, m_request.textMessagesPerPage()));
    }
    return new client_server_protocol::TextMessageSummaryChecksumsResponse(m_request.requestId(), roomIdToChecksum);
}

} // namespace network_message_processor_impl
