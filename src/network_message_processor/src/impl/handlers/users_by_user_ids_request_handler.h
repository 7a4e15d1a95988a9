#pragma once

#include "client_server_protocol/src/users_by_user_ids_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Answers the existing users of the ids, without password hashes; without the
// personal-details permission the requester sees only his own details.
class UsersByUserIdsRequestHandler : public TypedRequestHandler<client_server_protocol::UsersByUserIdsRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
