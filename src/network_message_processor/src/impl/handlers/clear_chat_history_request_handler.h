#pragma once

#include "client_server_protocol/src/clear_chat_history_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Clears the top-level messages of a room created within a time range (or
// older than an age), with their discussions and attachments. Answers at
// once; the clearing follows 100 ms later on the server's timer.
class ClearChatHistoryRequestHandler : public TypedRequestHandler<client_server_protocol::ClearChatHistoryRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
