#pragma once

#include "client_server_protocol/core/fieldless_request.h"

namespace client_server_protocol {

// Asks for the connection quality (latency and jitter) of the users who share
// a room with the requester. Answered by PingScoresResponse.
class PingScoresRequest : public FieldlessRequest<PingScoresRequest, NetworkMessageType::PingScoresRequest>
{
public:
    using FieldlessRequest::FieldlessRequest;
};

} // namespace client_server_protocol
