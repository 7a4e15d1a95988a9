#pragma once

#include "client_server_protocol/src/presence_statuses_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// The presence statuses of the users the requester may see (everybody for an
// administrator, else the users sharing a room with him, and himself), only
// those listed when the request lists any; ids he may not see, or of users
// that do not exist, are left out without an error.
class PresenceStatusesRequestHandler : public TypedRequestHandler<client_server_protocol::PresenceStatusesRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
