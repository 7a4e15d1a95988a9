#pragma once

#include "client_server_protocol/src/set_presence_status_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Stores the presence status the user chose; always succeeds.
class SetPresenceStatusRequestHandler : public TypedRequestHandler<client_server_protocol::SetPresenceStatusRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
