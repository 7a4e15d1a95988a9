#pragma once

#include "http_request_processor/impl/json_request_handler.h"

namespace http_request_processor_impl {

// GET server-health: the server's current health sample, its version and
// the protocol versions it speaks, as one flat object of 14 members.
class GetServerHealthJsonRequestHandler : public JsonRequestHandler
{
public:
    client_server_protocol::Request *createRequest() override;
    QJsonObject responseToJson(const client_server_protocol::Response &response) override;
};

} // namespace http_request_processor_impl
