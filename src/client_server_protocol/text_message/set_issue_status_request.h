#pragma once

#include "client_server_protocol/core/fieldless_response.h"
#include "client_server_protocol/text_message/text_message_value_request.h"
#include "persistent_data_entities/text_message/issue_status.h"

namespace client_server_protocol {

// Changes the status of an issue. Answered by SetIssueStatusResponse.
//
// Arguments: Int32 request id, Int64 text message id, Int8 issue status; an
// unknown status (6 among them) reads as Backlog.
class SetIssueStatusRequest
    : public TextMessageValueRequest<SetIssueStatusRequest, NetworkMessageType::SetIssueStatusRequest,
                                     text_message_value_fields::Enumeration<IssueStatus, IssueStatus::Backlog>>
{
public:
    static constexpr char kRequestIdLabel[] = "requestId()";
    static constexpr char kValueLabel[] = "m_issueStatus.name()";

    using TextMessageValueRequest::TextMessageValueRequest;

    IssueStatus issueStatus() const { return value(); }
};

class SetIssueStatusResponse
    : public FieldlessResponse<SetIssueStatusResponse, NetworkMessageType::SetIssueStatusResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
