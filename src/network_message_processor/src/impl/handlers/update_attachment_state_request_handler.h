#pragma once

#include "client_server_protocol/src/update_attachment_state_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Sets a state the client owns; the server's own verification states and a
// finished attachment are refused.
class UpdateAttachmentStateRequestHandler : public TypedRequestHandler<client_server_protocol::UpdateAttachmentStateRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
