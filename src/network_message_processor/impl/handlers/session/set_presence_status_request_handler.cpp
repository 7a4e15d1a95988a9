/*
 * Records the user's chosen presence status with the presence status manager.
 */
#include "network_message_processor/impl/request_handler_declarations.h"

#include "kestro_server_core/kestro_server.h"
#include "kestro_server_core/presence_status_manager.h"
#include "kestro_server_core/user_session.h"

namespace network_message_processor_impl {

// Stores the presence status the user chose; always succeeds.
client_server_protocol::Response *SetPresenceStatusRequestHandler::handle()
{
    UserSession *session = userSession();
    // With no session or no presence manager nothing is stored, yet the same empty success
    // response is returned.
    if (session && server()->presenceStatusManager()) {
        server()->presenceStatusManager()->setSelectedPresenceStatus(session->userId(), m_request.presenceStatus());
    }
    return new client_server_protocol::SetPresenceStatusResponse(m_request.requestId(), {});
}

} // namespace network_message_processor_impl
