#pragma once

#include "client_server_protocol/src/delete_room_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Deletes a room with its messages, attachments and memberships.
class DeleteRoomRequestHandler : public TypedRequestHandler<client_server_protocol::DeleteRoomRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
