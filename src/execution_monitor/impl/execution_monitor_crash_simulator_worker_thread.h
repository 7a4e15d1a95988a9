#pragma once

#include <QtCore/QThread>

namespace execution_monitor_impl {

// Runs ExecutionMonitor::simulateCrashInCurrentThread inside
// ExecutionMonitor::execute. No parent; named
// "ExecutionMonitorCrashSimulatorWorkerThread".
class ExecutionMonitorCrashSimulatorWorkerThread : public QThread
{
    Q_OBJECT

public:
    ExecutionMonitorCrashSimulatorWorkerThread();

protected:
    void run() override;
};

} // namespace execution_monitor_impl
