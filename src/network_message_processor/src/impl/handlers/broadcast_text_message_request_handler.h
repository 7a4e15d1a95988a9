#pragma once

#include "client_server_protocol/src/broadcast_text_message_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Broadcast text messages are not delivered by this server: the request is
// refused with an error, so the sender does not take it for sent.
class BroadcastTextMessageRequestHandler : public TypedRequestHandler<client_server_protocol::BroadcastTextMessageRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
