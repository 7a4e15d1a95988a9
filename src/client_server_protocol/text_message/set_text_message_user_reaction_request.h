#pragma once

#include "client_server_protocol/core/fieldless_response.h"
#include "client_server_protocol/text_message/text_message_value_request.h"

namespace client_server_protocol {

// Sets the requesting user's reaction to a text message, as Unicode text; an
// empty text removes it. Answered by SetTextMessageUserReactionResponse.
//
// Arguments: Int32 request id, Int64 text message id, String reaction.
class SetTextMessageUserReactionRequest
    : public TextMessageValueRequest<SetTextMessageUserReactionRequest, NetworkMessageType::SetTextMessageUserReactionRequest,
                                     text_message_value_fields::Text>
{
public:
    static constexpr char kRequestIdLabel[] = "m_requestId";
    static constexpr char kValueLabel[] = "m_reactionUnicodeText";

    using TextMessageValueRequest::TextMessageValueRequest;

    const QString &reactionUnicodeText() const { return value(); }
};

class SetTextMessageUserReactionResponse
    : public FieldlessResponse<SetTextMessageUserReactionResponse, NetworkMessageType::SetTextMessageUserReactionResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
