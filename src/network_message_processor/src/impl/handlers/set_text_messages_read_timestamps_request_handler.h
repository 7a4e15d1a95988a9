#pragma once

#include "client_server_protocol/src/set_text_messages_read_timestamps_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Records when the requester read text messages: without read times all
// are read now; a read time is kept between the first possible one and now.
class SetTextMessagesReadTimestampsRequestHandler : public TypedRequestHandler<client_server_protocol::SetTextMessagesReadTimestampsRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
