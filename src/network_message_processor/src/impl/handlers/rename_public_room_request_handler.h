#pragma once

#include "client_server_protocol/src/rename_public_room_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Renames a room; the name is stored as given.
class RenamePublicRoomRequestHandler : public TypedRequestHandler<client_server_protocol::RenamePublicRoomRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
