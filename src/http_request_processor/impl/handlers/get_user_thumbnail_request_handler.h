#pragma once

#include "http_request_processor/impl/json_request_handler.h"

namespace client_server_protocol {
class UserThumbnailsResponse;
}

namespace http_request_processor_impl {

// GET users/<id>/thumbnail.jpg: the user's thumbnail as JPEG bytes (empty
// for a user without a picture; 404 for a user that does not exist). Not
// cached by clients.
class GetUserThumbnailRequestHandler : public JsonRequestHandler
{
public:
    client_server_protocol::Request *createRequest() override;
    void onResponseCreated(client_server_protocol::Response *response) override;

private:
    void sendThumbnail(const client_server_protocol::UserThumbnailsResponse &response);
};

} // namespace http_request_processor_impl
