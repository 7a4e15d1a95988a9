#pragma once

#include "http_request_processor/impl/json_request_handler.h"

namespace http_request_processor_impl {

// GET rooms: {"rooms": [...]}, the rooms the requester is a member of, in
// ascending id, each with its display name and unread count for the requester;
// one page of them above the "cursor", cut as JsonListPage says.
class GetRoomsJsonRequestHandler : public JsonRequestHandler
{
public:
    client_server_protocol::Request *createRequest() override;
    QJsonObject responseToJson(const client_server_protocol::Response &response) override;

private:
    qint64 m_cursor = 0;
};

} // namespace http_request_processor_impl
