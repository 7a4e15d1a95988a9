#pragma once

#include "http_request_processor/impl/json_request_handler.h"

namespace http_request_processor_impl {

// POST logout: ends the user session the request was authenticated through
// (none for Basic credentials or an access token); always 200.
class PostLogoutJsonRequestHandler : public JsonRequestHandler
{
public:
    client_server_protocol::Request *createRequest() override;
};

} // namespace http_request_processor_impl
