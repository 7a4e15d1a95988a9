/*
 * Removes the stored crash reports through the application logger and replies with an empty error,
 * so the response never reports a failure of the removal.
 */
#include "network_message_processor/src/impl/handlers/delete_server_crash_reports_request_handler.h"

#include "application_logger/src/application_logger.h"

namespace network_message_processor_impl {

// No arguments of the request are read besides its id, so the call has one fixed effect.
client_server_protocol::Response *DeleteServerCrashReportsRequestHandler::handle()
{
    ApplicationLogger::instance()->removeCrashReports();
    return new client_server_protocol::DeleteServerCrashReportsResponse(m_request.requestId(), {});
}

} // namespace network_message_processor_impl
