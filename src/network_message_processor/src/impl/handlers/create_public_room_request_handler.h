#pragma once

#include "client_server_protocol/src/create_public_room_request.h"
#include "client_server_protocol/src/create_public_room_response.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Creates a public room with the trimmed name; the requester becomes its
// only member and moderator.
class CreatePublicRoomRequestHandler : public TypedRequestHandler<client_server_protocol::CreatePublicRoomRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
