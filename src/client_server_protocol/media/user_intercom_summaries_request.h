#pragma once

#include "client_server_protocol/core/fieldless_request.h"

namespace client_server_protocol {

// Asks for the intercom summaries of every user who shares a room with the
// requester. Answered by UserIntercomSummariesResponse.
class UserIntercomSummariesRequest
    : public FieldlessRequest<UserIntercomSummariesRequest, NetworkMessageType::UserIntercomSummariesRequest>
{
public:
    using FieldlessRequest::FieldlessRequest;
};

} // namespace client_server_protocol
