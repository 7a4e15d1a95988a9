#pragma once

#include "client_server_protocol/core/fieldless_response.h"
#include "client_server_protocol/media/call_id_request.h"

namespace client_server_protocol {

// A callee session accepts a call. Answered by AcceptCallResponse; the caller
// gets CallAcceptedEvent, the callee's other sessions CallEndedEvent with
// AnsweredElsewhere.
class AcceptCallRequest : public CallIdRequest<AcceptCallRequest, NetworkMessageType::AcceptCallRequest>
{
public:
    using CallIdRequest::CallIdRequest;
};

class AcceptCallResponse : public FieldlessResponse<AcceptCallResponse, NetworkMessageType::AcceptCallResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
