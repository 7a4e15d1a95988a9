#pragma once

#include "http_request_processor/impl/handlers/json_request_input.h"
#include "http_request_processor/impl/json_request_handler.h"

namespace http_request_processor_impl {

// GET rooms/<id>/messages: {"roomId", "messages"}, one page of the room's
// top-level messages (comments are left out), listed in ascending id whatever
// the direction; paging as TextMessageQuery reads it, cut as
// TextMessagesPageJson says.
class GetTextMessagesJsonRequestHandler : public JsonRequestHandler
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
