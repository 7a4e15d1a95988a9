#pragma once

#include "http_request_processor/impl/json_request_handler.h"

namespace http_request_processor_impl {

// POST messages/<id>/read: the requester has read the message now. The body
// is ignored. 200 only when the read mark is stored: a message that does not
// exist answers 404, one of a room the requester is not in 403.
class ReadTextMessageJsonRequestHandler : public JsonRequestHandler
{
public:
    client_server_protocol::Request *createRequest() override;
    JsonResponse createJsonResponse(const client_server_protocol::Response &response) override;

private:
    qint64 m_textMessageId = 0;
};

} // namespace http_request_processor_impl
