#pragma once

#include "client_server_protocol/src/set_auto_add_new_users_to_room_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Sets whether new users join a room on their own; an unchanged flag stores
// nothing.
class SetAutoAddNewUsersToRoomRequestHandler : public TypedRequestHandler<client_server_protocol::SetAutoAddNewUsersToRoomRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
