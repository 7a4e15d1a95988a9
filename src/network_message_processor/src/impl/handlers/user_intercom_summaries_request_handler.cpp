/*
 * Answers one intercom summary for each user that the room relation engine reports as sharing a
 * room with the requester. Each summary is read from the server's intercom summary manager in the
 * order of the returned id set.
 */
#include "network_message_processor/src/impl/handlers/user_intercom_summaries_request_handler.h"

#include "client_server_protocol/src/user_intercom_summaries_response.h"
#include "engine/src/engine.h"
#include "engine/src/user_to_room_relation_engine.h"
#include "kestro_server_core/src/intercom_summary_manager.h"
#include "kestro_server_core/src/kestro_server.h"

namespace network_message_processor_impl {

client_server_protocol::Response *UserIntercomSummariesRequestHandler::handle()
{
    // The answer has exactly as many summaries as this set has values; an empty set gives an empty
    // list, not an error.
    const FlatSet<qint64> userIds = server()->engine()->userToRoomRelationEngine()->userIdsByMutualRooms(userId());
    QList<UserIntercomSummary> summaries;
    // Reserving once lets the appends below add one summary per id without regrowing the list.
    summaries.reserve(userIds.values().size());
    for (qint64 id : userIds.values()) {
        summaries.append(server()->intercomSummaryManager()->userIntercomSummary(id));
    }
    return new client_server_protocol::UserIntercomSummariesResponse(m_request.requestId(), summaries);
}

} // namespace network_message_processor_impl
