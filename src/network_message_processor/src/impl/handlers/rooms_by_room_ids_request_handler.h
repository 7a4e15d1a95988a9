#pragma once

#include "client_server_protocol/src/rooms_by_room_ids_request.h"
#include "client_server_protocol/src/rooms_by_room_ids_response.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Answers the requested rooms that the requester belongs to, with every
// membership of them.
class RoomsByRoomIdsRequestHandler : public TypedRequestHandler<client_server_protocol::RoomsByRoomIdsRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
