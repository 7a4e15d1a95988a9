#pragma once

#include "client_server_protocol/src/set_user_session_settings_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Stores the client's echo settings in its session; always succeeds (a session
// that has gone changes nothing).
class SetUserSessionSettingsRequestHandler : public TypedRequestHandler<client_server_protocol::SetUserSessionSettingsRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
