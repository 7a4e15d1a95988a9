#pragma once

#include "client_server_protocol/src/set_personal_room_permissions_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Replaces a member's personal permissions in one room, keeping the
// membership's flags; a missing membership answers the engine's not-found text
// and creates none.
class SetPersonalRoomPermissionsRequestHandler : public TypedRequestHandler<client_server_protocol::SetPersonalRoomPermissionsRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
