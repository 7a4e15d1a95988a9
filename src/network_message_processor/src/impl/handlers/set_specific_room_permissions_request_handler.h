#pragma once

#include "client_server_protocol/src/set_specific_room_permissions_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Replaces the specific permissions of one room, keeping every other field;
// an unknown room answers the engine's not-found text and changes nothing.
class SetSpecificRoomPermissionsRequestHandler : public TypedRequestHandler<client_server_protocol::SetSpecificRoomPermissionsRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
