#pragma once

#include "client_server_protocol/user/user_thumbnails_request.h"
#include "network_message_processor/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Answers the 64 by 64 JPEG thumbnail of each requested user, empty bytes for
// a user without a readable picture. Thumbnails not yet in memory are made by
// the engine off the main thread; the answer then comes through finalize.
class UserThumbnailsRequestHandler : public TypedRequestHandler<client_server_protocol::UserThumbnailsRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    void start() override;
};

} // namespace network_message_processor_impl
