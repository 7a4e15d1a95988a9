#pragma once

#include "client_server_protocol/src/set_can_users_self_remove_from_room_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Sets whether members may leave a room themselves; an unchanged flag stores
// nothing.
class SetCanUsersSelfRemoveFromRoomRequestHandler : public TypedRequestHandler<client_server_protocol::SetCanUsersSelfRemoveFromRoomRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
