#pragma once

#include "client_server_protocol/user/users_by_user_ids_request.h"
#include "engine/events/engine_event.h"
#include "network_message_processor/impl/pooled_list_request_handler.h"

namespace network_message_processor_impl {

// Answers the existing users of the ids, without password hashes; without the
// personal-details permission the requester sees only his own details. The
// lowest ids first, as many as one frame holds.
class UsersByUserIdsRequestHandler : public PooledListRequestHandler<client_server_protocol::UsersByUserIdsRequest>
{
public:
    using PooledListRequestHandler::PooledListRequestHandler;

protected:
    PooledList list() override;
    bool mayChange(const EngineEvent &event) const override;
};

} // namespace network_message_processor_impl
