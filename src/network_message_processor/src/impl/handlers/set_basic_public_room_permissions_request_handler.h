#pragma once

#include "client_server_protocol/src/set_basic_public_room_permissions_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Replaces the server-wide basic permissions of public rooms; never fails.
class SetBasicPublicRoomPermissionsRequestHandler : public TypedRequestHandler<client_server_protocol::SetBasicPublicRoomPermissionsRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
