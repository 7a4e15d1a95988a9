#pragma once

#include "client_server_protocol/core/fieldless_response.h"
#include "client_server_protocol/media/call_id_request.h"

namespace client_server_protocol {

// Ends a call, accepted or not, on behalf of the caller or a callee session.
// Answered by EndCallResponse; the server tells the other sessions involved
// with CallEndedEvent.
class EndCallRequest : public CallIdRequest<EndCallRequest, NetworkMessageType::EndCallRequest>
{
public:
    using CallIdRequest::CallIdRequest;
};

class EndCallResponse : public FieldlessResponse<EndCallResponse, NetworkMessageType::EndCallResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
