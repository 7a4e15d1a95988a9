#pragma once

#include "client_server_protocol/core/fieldless_response.h"
#include "client_server_protocol/text_message/text_message_value_request.h"
#include "persistent_data_entities/text_message/issue_type.h"

namespace client_server_protocol {

// Changes the type of an issue. Answered by SetIssueTypeResponse.
//
// Arguments: Int32 request id, Int64 text message id, Int8 issue type; an
// unknown type reads as Task.
class SetIssueTypeRequest
    : public TextMessageValueRequest<SetIssueTypeRequest, NetworkMessageType::SetIssueTypeRequest,
                                     text_message_value_fields::Enumeration<IssueType, IssueType::Task>>
{
public:
    static constexpr char kRequestIdLabel[] = "requestId()";
    static constexpr char kValueLabel[] = "m_issueType.name()";

    using TextMessageValueRequest::TextMessageValueRequest;

    IssueType issueType() const { return value(); }
};

class SetIssueTypeResponse
    : public FieldlessResponse<SetIssueTypeResponse, NetworkMessageType::SetIssueTypeResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
