#pragma once

#include "client_server_protocol/src/set_room_archived_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Archives a room for the requester, or brings it back.
class SetRoomArchivedRequestHandler : public TypedRequestHandler<client_server_protocol::SetRoomArchivedRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
