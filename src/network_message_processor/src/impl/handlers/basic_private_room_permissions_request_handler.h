/*
 * Declares the synchronous handler for a BasicPrivateRoomPermissionsRequest, which answers with
 * the server-wide private-room permissions; handle() returns a new response that the caller owns.
 */
#pragma once

#include "client_server_protocol/src/basic_private_room_permissions_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// The server-wide basic permissions of private rooms.
class BasicPrivateRoomPermissionsRequestHandler : public TypedRequestHandler<client_server_protocol::BasicPrivateRoomPermissionsRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
