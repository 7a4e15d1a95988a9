#pragma once

#include "client_server_protocol/src/add_user_to_public_rooms_request.h"
#include "client_server_protocol/src/add_user_to_public_rooms_response.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Makes a user a member of several public rooms; answers the rooms in
// ascending order.
class AddUserToPublicRoomsRequestHandler : public TypedRequestHandler<client_server_protocol::AddUserToPublicRoomsRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
