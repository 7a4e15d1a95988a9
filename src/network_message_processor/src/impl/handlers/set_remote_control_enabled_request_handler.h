#pragma once

#include "client_server_protocol/src/set_remote_control_enabled_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Sets which users may control the requesting session's shared screen in the
// room; a session that ended meanwhile changes nothing. Never an error.
class SetRemoteControlEnabledRequestHandler : public TypedRequestHandler<client_server_protocol::SetRemoteControlEnabledRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
