/*
 * Factory of CPU use monitors: callers get the implementation only through create(), because the
 * constructor is protected.
 */
#include "system_info_kit/cpu_use_info_monitor.h"

#include "system_info_kit/impl/cpu_use_info_monitor_impl.h"

CpuUseInfoMonitor::CpuUseInfoMonitor(QObject *parent)
    : QObject(parent)
{
}

CpuUseInfoMonitor *CpuUseInfoMonitor::create(QObject *parent)
{
    return new system_info_kit_impl::CpuUseInfoMonitorImpl(parent);
}
