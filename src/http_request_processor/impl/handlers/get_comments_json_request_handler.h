#pragma once

#include "http_request_processor/impl/handlers/json_request_input.h"
#include "http_request_processor/impl/json_request_handler.h"

namespace http_request_processor_impl {

// GET messages/<id>/comments: {"roomId", "parentMessageId", "messages"}, one
// page of the comments under the message, in ascending id. The room is the
// message's own (0 when there is no such message).
class GetCommentsJsonRequestHandler : public JsonRequestHandler
{
public:
    client_server_protocol::Request *createRequest() override;
    QJsonObject responseToJson(const client_server_protocol::Response &response) override;
    // A page of megabytes of texts is built on the pool.
    PooledReply pooledReply(const client_server_protocol::Response &response) const override;

private:
    TextMessageQuery m_query;
};

} // namespace http_request_processor_impl
