#pragma once

#include "http_request_processor/impl/json_request_handler.h"

namespace http_request_processor_impl {

// GET rooms: {"rooms": [...]}, the rooms the requester is a member of, in
// ascending id, each with its display name and unread count for the requester.
class GetRoomsJsonRequestHandler : public JsonRequestHandler
{
public:
    client_server_protocol::Request *createRequest() override;
    QJsonObject responseToJson(const client_server_protocol::Response &response) override;
};

} // namespace http_request_processor_impl
