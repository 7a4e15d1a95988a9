#pragma once

#include "client_server_protocol/src/set_user_picture_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Stores a user's picture as sent; empty data deletes it.
class SetUserPictureRequestHandler : public TypedRequestHandler<client_server_protocol::SetUserPictureRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
