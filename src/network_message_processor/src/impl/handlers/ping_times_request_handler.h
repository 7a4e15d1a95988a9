#pragma once

#include "client_server_protocol/src/ping_times_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// The latest ping times of every session of the users who share rooms with the requester, one entry per session, connected or not.
class PingTimesRequestHandler : public TypedRequestHandler<client_server_protocol::PingTimesRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
