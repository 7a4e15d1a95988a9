#pragma once

#include "http_request_processor/impl/json_request_handler.h"

namespace http_request_processor_impl {

// POST messages/<id>/comments with {"content": text}: a Regular plain-text
// comment under the message, in the message's own room (room 0 when there is
// no such message, which the protocol handler refuses).
class PostCommentJsonRequestHandler : public JsonRequestHandler
{
public:
    client_server_protocol::Request *createRequest() override;
    // 200 only when the message is stored.
    JsonResponse createJsonResponse(const client_server_protocol::Response &response) override;

private:
    qint64 m_parentTextMessageId = 0;
};

} // namespace http_request_processor_impl
