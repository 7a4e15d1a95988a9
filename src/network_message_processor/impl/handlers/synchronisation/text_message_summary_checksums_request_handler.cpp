/*
 * Returns one text message checksum per room the requester belongs to.
 */
#include "network_message_processor/impl/request_handler_declarations.h"

#include "client_server_protocol/synchronisation/text_message_summary_checksums_response.h"
#include "engine/engine.h"
#include "engine/text_message_engine.h"
#include "engine/user_to_room_relation_engine.h"
#include "kestro_server_core/kestro_server.h"

namespace network_message_processor_impl {

// Answers the page checksum of the messages of each of the requester's rooms.
client_server_protocol::Response *TextMessageSummaryChecksumsRequestHandler::handle()
{
    Engine *engine = server()->engine();
    QMap<qint64, QByteArray> roomIdToChecksum;
    const FlatSet<qint64> roomIds = engine->userToRoomRelationEngine()->roomIdsByUserId(userId());
    // One engine call per room. The request's page size is used, so each checksum matches pages
    // cut the same way; a user in no room gets an empty map.
    for (const qint64 roomId : roomIds.values()) {
        roomIdToChecksum.insert(roomId, engine->textMessageEngine()->textMessageSummaryChecksum(
                                            roomId, m_request.textMessagesPerPage()));
    }
    return new client_server_protocol::TextMessageSummaryChecksumsResponse(m_request.requestId(), roomIdToChecksum);
}

} // namespace network_message_processor_impl
