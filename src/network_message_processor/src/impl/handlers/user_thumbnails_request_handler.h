#pragma once

#include "client_server_protocol/src/user_thumbnails_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Answers the 64 by 64 JPEG thumbnail of each requested user, empty bytes for a
// user without a readable picture.
class UserThumbnailsRequestHandler : public TypedRequestHandler<client_server_protocol::UserThumbnailsRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
