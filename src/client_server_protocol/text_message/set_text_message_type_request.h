#pragma once

#include "client_server_protocol/core/fieldless_response.h"
#include "client_server_protocol/text_message/text_message_value_request.h"
#include "persistent_data_entities/text_message/text_message_type.h"

namespace client_server_protocol {

// Changes the type of a text message (regular, issue, meeting). Answered by
// SetTextMessageTypeResponse.
//
// Arguments: Int32 request id, Int64 text message id, Int16 type; an unknown
// type reads as Regular.
class SetTextMessageTypeRequest
    : public TextMessageValueRequest<SetTextMessageTypeRequest, NetworkMessageType::SetTextMessageTypeRequest,
                                     text_message_value_fields::Enumeration<TextMessageType, TextMessageType::Regular>>
{
public:
    static constexpr char kRequestIdLabel[] = "requestId()";
    static constexpr char kValueLabel[] = "m_textMessageType.name()";

    using TextMessageValueRequest::TextMessageValueRequest;

    TextMessageType textMessageType() const { return value(); }
};

class SetTextMessageTypeResponse
    : public FieldlessResponse<SetTextMessageTypeResponse, NetworkMessageType::SetTextMessageTypeResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
