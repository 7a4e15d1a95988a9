#pragma once

#include "client_server_protocol/src/set_voip_device_token_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Stores the token for call pushes in the session; always succeeds.
class SetVoIPDeviceTokenRequestHandler : public TypedRequestHandler<client_server_protocol::SetVoIPDeviceTokenRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
