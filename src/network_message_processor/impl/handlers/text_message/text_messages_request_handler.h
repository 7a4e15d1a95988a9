#pragma once

#include "client_server_protocol/text_message/text_messages_request.h"
#include "network_message_processor/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Answers the requested text messages of the requester's rooms; ids of
// other rooms or of nothing are left out.
class TextMessagesRequestHandler : public TypedRequestHandler<client_server_protocol::TextMessagesRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    // Reads and answers at once, in one engine operation.
    void start() override;

private:
    client_server_protocol::Response *createResponse();
};

} // namespace network_message_processor_impl
