#pragma once

#include "http_request_processor/impl/json_request_handler.h"

namespace http_request_processor_impl {

// POST login: {"userName", "password"} logs in as a Web client. Success
// answers {"userId", "userSessionId"} and sets the session cookie; any refusal
// answers 401 "The username or password is invalid." with an empty cookie,
// unless the server failed the login (500 with its text). A body that is not
// JSON answers 400.
class PostLoginJsonRequestHandler : public JsonRequestHandler
{
public:
    client_server_protocol::Request *createRequest() override;
    QJsonObject responseToJson(const client_server_protocol::Response &response) override;
    JsonResponse createJsonResponse(const client_server_protocol::Response &response) override;
    void onResponseCreated(client_server_protocol::Response *response) override;

private:
    // A LoginResponse of a session: success without an error.
    static bool isLoggedIn(const client_server_protocol::Response *response);
};

} // namespace http_request_processor_impl
