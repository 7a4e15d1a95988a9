#pragma once

#include "client_server_protocol/src/remove_user_from_public_room_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Ends a user's membership of a public room.
class RemoveUserFromPublicRoomRequestHandler : public TypedRequestHandler<client_server_protocol::RemoveUserFromPublicRoomRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
