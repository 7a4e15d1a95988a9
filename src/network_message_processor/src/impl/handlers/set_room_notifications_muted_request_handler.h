#pragma once

#include "client_server_protocol/src/set_room_notifications_muted_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Mutes or unmutes the notifications of a room for the requester.
class SetRoomNotificationsMutedRequestHandler : public TypedRequestHandler<client_server_protocol::SetRoomNotificationsMutedRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
