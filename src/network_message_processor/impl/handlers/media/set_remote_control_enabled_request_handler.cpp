#include "network_message_processor/impl/request_handler_declarations.h"

#include "kestro_server_core/remote_control_access_keeper.h"
#include "kestro_server_core/user_session.h"

namespace network_message_processor_impl {

// Sets which users may control the requesting session's shared screen in the
// room; a session that ended meanwhile changes nothing. Never an error.
client_server_protocol::Response *SetRemoteControlEnabledRequestHandler::handle()
{
    if (UserSession *session = userSession()) {
        session->remoteControlAccessKeeper()->setRemoteControlEnabled(m_request.roomId(), m_request.enabledUserIds());
    }
    return new client_server_protocol::SetRemoteControlEnabledResponse(m_request.requestId(), {});
}

} // namespace network_message_processor_impl
