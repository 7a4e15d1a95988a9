#pragma once

#include "client_server_protocol/src/delete_server_crash_reports_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Removes every stored crash report; always answers success.
class DeleteServerCrashReportsRequestHandler : public TypedRequestHandler<client_server_protocol::DeleteServerCrashReportsRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
