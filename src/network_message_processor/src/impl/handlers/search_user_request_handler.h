#pragma once

#include "client_server_protocol/src/search_user_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Finds at most five users whose user name (or else display name) contains the
// phrase, earliest match first; hashes and, without the personal-details
// permission, other users' details are removed.
class SearchUserRequestHandler : public TypedRequestHandler<client_server_protocol::SearchUserRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
