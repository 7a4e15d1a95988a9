#pragma once

#include "client_server_protocol/src/clone_public_room_request.h"
#include "client_server_protocol/src/clone_public_room_response.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Creates a public room with the members of another one, each with its own
// flags; a requester who is a member becomes a moderator of the clone. The
// clone has default room properties and no messages.
class ClonePublicRoomRequestHandler : public TypedRequestHandler<client_server_protocol::ClonePublicRoomRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
