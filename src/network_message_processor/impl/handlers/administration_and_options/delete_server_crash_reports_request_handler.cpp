#include "network_message_processor/impl/request_handler_declarations.h"

#include "application_logger/application_logger.h"

namespace network_message_processor_impl {

// Removes every stored crash report; always answers success.
client_server_protocol::Response *DeleteServerCrashReportsRequestHandler::handle()
{
    ApplicationLogger::instance()->removeCrashReports();
    return new client_server_protocol::DeleteServerCrashReportsResponse(m_request.requestId(), {});
}

} // namespace network_message_processor_impl
