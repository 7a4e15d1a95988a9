#pragma once

#include "client_server_protocol/core/id_result_response.h"

namespace client_server_protocol {

// Answers UpdateTextMessageRequest with the id of the changed text message;
// -1 in an error response.
class UpdateTextMessageResponse
    : public IdResultResponse<UpdateTextMessageResponse, NetworkMessageType::UpdateTextMessageResponse>
{
public:
    static constexpr char kIdLabel[] = "m_updatedTextMessageId";

    using IdResultResponse::IdResultResponse;

    qint64 updatedTextMessageId() const { return resultId(); }
};

} // namespace client_server_protocol
