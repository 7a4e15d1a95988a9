#pragma once

#include "client_server_protocol/core/id_result_response.h"

namespace client_server_protocol {

// Answers CreateTextMessageRequest with the id that the server gave the new
// text message; -1 in an error response.
class CreateTextMessageResponse
    : public IdResultResponse<CreateTextMessageResponse, NetworkMessageType::CreateTextMessageResponse>
{
public:
    static constexpr char kIdLabel[] = "m_createdTextMessageId";

    using IdResultResponse::IdResultResponse;

    qint64 createdTextMessageId() const { return resultId(); }
};

} // namespace client_server_protocol
