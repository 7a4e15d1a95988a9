/*
 * Makes each monitor the registered one in the thread's FaultRecord and restores the previous one
 * on destruction, so nested monitors unwind in order.
 */
#include "execution_monitor/impl/execution_monitor_impl_linux.h"

#include "execution_monitor/impl/fault_record.h"

namespace execution_monitor_impl {

ExecutionMonitorImplLinux::ExecutionMonitorImplLinux()
{
    FaultRecord *record = FaultRecord::current();
    m_previous = record->monitor();
    record->setMonitor(this);
}

ExecutionMonitorImplLinux::~ExecutionMonitorImplLinux()
{
    if (FaultRecord *record = FaultRecord::currentIfAny())
        record->setMonitor(m_previous);
}

} // namespace execution_monitor_impl
