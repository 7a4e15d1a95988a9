#pragma once

#include "client_server_protocol/src/add_user_to_public_room_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Makes a user a member of a public room.
class AddUserToPublicRoomRequestHandler : public TypedRequestHandler<client_server_protocol::AddUserToPublicRoomRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
