/*
 * Triggers a deliberate crash through the execution monitor, in the thread the request chooses,
 * and then answers.
 */
#include "network_message_processor/impl/handlers/administration_and_options/simulate_server_crash_request_handler.h"

#include "execution_monitor/execution_monitor.h"

namespace network_message_processor_impl {

void SimulateServerCrashRequestHandler::start()
{
    switch (m_request.crashThreadType()) {
    case 0:
        ExecutionMonitor::simulateCrashInCurrentThread();
        break;
    case 1:
        ExecutionMonitor::simulateCrashInWorkerThread();
        break;
    default:
        break;
    }
    // Sent whenever the crash call returns, and at once for unknown types, always with an empty
    // error.
    finalize(new client_server_protocol::SimulateServerCrashResponse(m_request.requestId(), {}));
}

} // namespace network_message_processor_impl
