#pragma once

#include "client_server_protocol/src/user_pictures_checksum_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Answers the checksums over the pictures of all users and of the users who
// share a room with the requester.
class UserPicturesChecksumRequestHandler : public TypedRequestHandler<client_server_protocol::UserPicturesChecksumRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
