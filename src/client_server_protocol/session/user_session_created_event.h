#pragma once

#include "client_server_protocol/session/user_session_info_event.h"

namespace client_server_protocol {

// A session of the user was created.
class UserSessionCreatedEvent
    : public UserSessionInfoEvent<UserSessionCreatedEvent, NetworkMessageType::UserSessionCreatedEvent>
{
public:
    using UserSessionInfoEvent::UserSessionInfoEvent;
};

} // namespace client_server_protocol
