#pragma once

#include "client_server_protocol/src/create_private_room_request.h"
#include "client_server_protocol/src/create_private_room_response.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Opens the private room of the requester and another user: creates it, or
// brings it back when the requester had archived it.
class CreatePrivateRoomRequestHandler : public TypedRequestHandler<client_server_protocol::CreatePrivateRoomRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
