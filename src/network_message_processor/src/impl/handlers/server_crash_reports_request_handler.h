#pragma once

#include "client_server_protocol/src/server_crash_reports_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Answers the newest crash reports, at most the request's limit, newest first,
// each as "File: ", its path, a blank line and its content. Unreadable files
// are skipped.
class ServerCrashReportsRequestHandler : public TypedRequestHandler<client_server_protocol::ServerCrashReportsRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
