#pragma once

#include "client_server_protocol/src/set_personal_global_permissions_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Replaces one user's personal global permissions, keeping every other field;
// an unknown user answers the engine's not-found text and changes nothing.
class SetPersonalGlobalPermissionsRequestHandler : public TypedRequestHandler<client_server_protocol::SetPersonalGlobalPermissionsRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
