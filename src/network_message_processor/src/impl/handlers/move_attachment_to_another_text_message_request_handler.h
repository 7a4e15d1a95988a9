#pragma once

#include "client_server_protocol/src/move_attachment_to_another_text_message_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Moves the attachment to another text message; always answers without error.
class MoveAttachmentToAnotherTextMessageRequestHandler : public TypedRequestHandler<client_server_protocol::MoveAttachmentToAnotherTextMessageRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
