#pragma once

#include "http_request_processor/impl/json_request_handler.h"

namespace http_request_processor_impl {

// GET users: {"users": [...]}, the users the requester may see (everyone for
// an administrator, else the members of the requester's rooms), in ascending id;
// one page of them above the "cursor", cut as JsonListPage says.
class GetUsersJsonRequestHandler : public JsonRequestHandler
{
public:
    client_server_protocol::Request *createRequest() override;
    QJsonObject responseToJson(const client_server_protocol::Response &response) override;

private:
    qint64 m_cursor = 0;
};

} // namespace http_request_processor_impl
