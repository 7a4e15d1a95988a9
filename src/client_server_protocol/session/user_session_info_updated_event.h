#pragma once

#include "client_server_protocol/session/user_session_info_event.h"

namespace client_server_protocol {

// The information of a session of the user changed; the event holds the new one.
class UserSessionInfoUpdatedEvent
    : public UserSessionInfoEvent<UserSessionInfoUpdatedEvent, NetworkMessageType::UserSessionInfoUpdatedEvent>
{
public:
    using UserSessionInfoEvent::UserSessionInfoEvent;
};

} // namespace client_server_protocol
