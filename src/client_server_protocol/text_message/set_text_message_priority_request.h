#pragma once

#include "client_server_protocol/core/fieldless_response.h"
#include "client_server_protocol/text_message/text_message_value_request.h"
#include "persistent_data_entities/text_message/text_message_priority.h"

namespace client_server_protocol {

// Changes the priority of a text message. Answered by
// SetTextMessagePriorityResponse.
//
// Arguments: Int32 request id, Int64 text message id, Int8 priority; an
// unknown priority reads as Normal.
class SetTextMessagePriorityRequest
    : public TextMessageValueRequest<SetTextMessagePriorityRequest, NetworkMessageType::SetTextMessagePriorityRequest,
                                     text_message_value_fields::Enumeration<TextMessagePriority, TextMessagePriority::Normal>>
{
public:
    static constexpr char kRequestIdLabel[] = "requestId()";
    static constexpr char kValueLabel[] = "m_textMessagePriority.name()";

    using TextMessageValueRequest::TextMessageValueRequest;

    TextMessagePriority textMessagePriority() const { return value(); }
};

class SetTextMessagePriorityResponse
    : public FieldlessResponse<SetTextMessagePriorityResponse, NetworkMessageType::SetTextMessagePriorityResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
