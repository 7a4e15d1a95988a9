#pragma once

#include "client_server_protocol/src/ping_scores_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// The ping score of every connected session of the users who share rooms with the requester.
class PingScoresRequestHandler : public TypedRequestHandler<client_server_protocol::PingScoresRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
