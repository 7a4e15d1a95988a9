#pragma once

#include "client_server_protocol/src/user_picture_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Answers a user's picture unless the client's copy has its last-modified time.
class UserPictureRequestHandler : public TypedRequestHandler<client_server_protocol::UserPictureRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
