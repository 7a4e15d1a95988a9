/*
 * Starts a thread that faults on purpose under the execution monitor, so crash reporting can be
 * tested from a worker thread.
 */
#include "execution_monitor/impl/execution_monitor_crash_simulator_worker_thread.h"

#include "execution_monitor/execution_monitor.h"

namespace execution_monitor_impl {

ExecutionMonitorCrashSimulatorWorkerThread::ExecutionMonitorCrashSimulatorWorkerThread()
    : QThread(nullptr)
{
    // execute() copies this name into the fault record, and it then appears on the report's
    // "Thread" line.
    setObjectName(QStringLiteral("ExecutionMonitorCrashSimulatorWorkerThread"));
}

void ExecutionMonitorCrashSimulatorWorkerThread::run()
{
    ExecutionMonitor::execute(&ExecutionMonitor::simulateCrashInCurrentThread);
}

} // namespace execution_monitor_impl
