#pragma once

#include "http_request_processor/src/impl/json_request_handler.h"

namespace http_request_processor_impl {

// DELETE messages/<id>: deletes the message with its comments and
// attachments when the requester may. The body is ignored.
class DeleteTextMessageJsonRequestHandler : public JsonRequestHandler
{
public:
    client_server_protocol::Request *createRequest() override;
};

} // namespace http_request_processor_impl
