#pragma once

#include "client_server_protocol/src/delete_text_message_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Deletes a text message with its discussion and attachments.
class DeleteTextMessageRequestHandler : public TypedRequestHandler<client_server_protocol::DeleteTextMessageRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
