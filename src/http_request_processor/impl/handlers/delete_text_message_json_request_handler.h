#pragma once

#include "http_request_processor/impl/json_request_handler.h"

namespace http_request_processor_impl {

// DELETE messages/<id>: deletes the message with its comments and
// attachments when the requester may. The body is ignored. A message that
// does not exist (any more) is answered like a deleted one: what the client
// asked for holds.
class DeleteTextMessageJsonRequestHandler : public JsonRequestHandler
{
public:
    client_server_protocol::Request *createRequest() override;
    // 200 only once the message is gone.
    JsonResponse createJsonResponse(const client_server_protocol::Response &response) override;

protected:
    JsonResponse missingTargetReply(const QString &notFoundText) override;

private:
    qint64 m_textMessageId = 0;
};

} // namespace http_request_processor_impl
