/*
 * Runs the thread's event loop, exec(), inside ExecutionMonitor::execute rather than directly.
 */
#include "execution_monitor/monitored_thread.h"

#include "execution_monitor/execution_monitor.h"

MonitoredThread::MonitoredThread(QObject *parent)
    : QThread(parent)
{
    setObjectName(QStringLiteral("MonitoredThread"));
}

void MonitoredThread::run()
{
    ExecutionMonitor::execute([this] { exec(); });
}
