#pragma once

#include "http_request_processor/impl/json_request_handler.h"

namespace http_request_processor_impl {

// POST rooms/<id>/messages with {"content": text}: a Regular plain-text
// message from the requester in the room. Answers {} once created; the
// message itself reaches the client over the event stream.
class PostTextMessageJsonRequestHandler : public JsonRequestHandler
{
public:
    client_server_protocol::Request *createRequest() override;
    // 200 only when the message is stored.
    JsonResponse createJsonResponse(const client_server_protocol::Response &response) override;
};

} // namespace http_request_processor_impl
