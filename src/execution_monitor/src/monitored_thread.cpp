/*
 * Runs this thread's exec() event loop wrapped in ExecutionMonitor::execute.
 */
#include "execution_monitor/src/monitored_thread.h"

#include "execution_monitor/src/execution_monitor.h"

MonitoredThread::MonitoredThread(QObject *parent)
    : QThread(parent)
{
    setObjectName(QStringLiteral("MonitoredThread"));
}

void MonitoredThread::run()
{
    ExecutionMonitor::execute([this] { exec(); });
}
