#include "network_message_processor/impl/request_handler_declarations.h"

#include "client_server_protocol/media/user_intercom_summaries_response.h"
#include "engine/engine.h"
#include "engine/user_to_room_relation_engine.h"
#include "kestro_server_core/intercom_summary_manager.h"
#include "kestro_server_core/kestro_server.h"

namespace network_message_processor_impl {

// The intercom summaries of the users who share rooms with the requester, in ascending order of user id.
client_server_protocol::Response *UserIntercomSummariesRequestHandler::handle()
{
    const FlatSet<qint64> userIds = server()->engine()->userToRoomRelationEngine()->userIdsByMutualRooms(userId());
    QList<UserIntercomSummary> summaries;
    summaries.reserve(userIds.values().size());
    for (qint64 id : userIds.values()) {
        summaries.append(server()->intercomSummaryManager()->userIntercomSummary(id));
    }
    return new client_server_protocol::UserIntercomSummariesResponse(m_request.requestId(), summaries);
}

} // namespace network_message_processor_impl
