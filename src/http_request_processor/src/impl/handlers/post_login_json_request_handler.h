#pragma once

#include "http_request_processor/src/impl/json_request_handler.h"

namespace http_request_processor_impl {

// POST login: {"userName", "password"} logs in as a Web client. Success
// answers {"userId", "userSessionId"} and sets the session cookie; any refusal
// answers 401 "The username or password is invalid." with an empty cookie. A
// body that is not JSON answers 400.
class PostLoginJsonRequestHandler : public JsonRequestHandler
{
public:
    client_server_protocol::Request *createRequest() override;
    QJsonObject responseToJson(const client_server_protocol::Response &response) override;
    JsonResponse createJsonResponse(const client_server_protocol::Response &response) override;
    void onResponseCreated(client_server_protocol::Response *response) override;
};

} // namespace http_request_processor_impl
