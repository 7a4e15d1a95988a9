#pragma once

#include "http_request_processor/src/impl/json_request_handler.h"

namespace http_request_processor_impl {

// POST messages/<id>/read: the requester has read the message now. The body
// is ignored.
class ReadTextMessageJsonRequestHandler : public JsonRequestHandler
{
public:
    client_server_protocol::Request *createRequest() override;
};

} // namespace http_request_processor_impl
