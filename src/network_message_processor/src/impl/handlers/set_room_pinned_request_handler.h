#pragma once

#include "client_server_protocol/src/set_room_pinned_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Pins or unpins a room for the requester.
class SetRoomPinnedRequestHandler : public TypedRequestHandler<client_server_protocol::SetRoomPinnedRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
