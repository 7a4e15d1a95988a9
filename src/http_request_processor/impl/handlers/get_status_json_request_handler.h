#pragma once

#include "http_request_processor/impl/json_request_handler.h"

namespace http_request_processor_impl {

// GET status: {"userId", "userSessionId"} of the authentication alone (the
// session id in lower-case hexadecimal, "" without one). Asks no permission
// and builds no protocol request.
class GetStatusJsonRequestHandler : public JsonRequestHandler
{
public:
    void process() override;
};

} // namespace http_request_processor_impl
