/*
 * Builds an intercom summary from the request's four room-id lists. The permission filter then
 * trims it against the engine, and the result is stored on the requesting session.
 */
#include "network_message_processor/impl/request_handler_declarations.h"

#include "kestro_server_core/kestro_server.h"
#include "kestro_server_core/user_session.h"
#include "permission_watchers/calls_and_intercom/filter_user_intercom_summary_by_permissions.h"
#include "persistent_data_entities/intercom/intercom_peers.h"

namespace network_message_processor_impl {

// Sets the session's intercom rooms, keeping only those the user may use; rooms refused are dropped without an error.
client_server_protocol::Response *SetUserIntercomSummaryRequestHandler::handle()
{
    // A session that ended meanwhile stores nothing, yet the answer is still a success.
    if (UserSession *session = userSession()) {
        // Each of the four lists becomes its own IntercomPeers, tied to the session's user id.
        const UserIntercomSummary requested(session->userId(), IntercomPeers(m_request.listenInRoomIds().values()),
                                            IntercomPeers(m_request.talkToRoomIds().values()),
                                            IntercomPeers(m_request.watchVideoInRoomIds().values()),
                                            IntercomPeers(m_request.streamVideoToRoomIds().values()));
        session->setUserIntercomSummary(filterUserIntercomSummaryByPermissions(requested, server()->engine()));
    }
    return new client_server_protocol::SetUserIntercomSummaryResponse(m_request.requestId(), {});
}

} // namespace network_message_processor_impl
