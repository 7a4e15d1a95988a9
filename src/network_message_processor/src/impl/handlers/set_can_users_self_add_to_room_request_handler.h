#pragma once

#include "client_server_protocol/src/set_can_users_self_add_to_room_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Sets whether users may join a room themselves; an unchanged flag stores
// nothing.
class SetCanUsersSelfAddToRoomRequestHandler : public TypedRequestHandler<client_server_protocol::SetCanUsersSelfAddToRoomRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
