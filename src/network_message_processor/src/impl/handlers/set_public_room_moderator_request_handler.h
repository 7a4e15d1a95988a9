#pragma once

#include "client_server_protocol/src/set_public_room_moderator_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Makes a member of a public room its moderator, or takes the role away.
class SetPublicRoomModeratorRequestHandler : public TypedRequestHandler<client_server_protocol::SetPublicRoomModeratorRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
