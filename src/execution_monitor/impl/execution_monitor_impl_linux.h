#pragma once

#include "execution_monitor/impl/execution_monitor_impl.h"

namespace execution_monitor_impl {

// The per-thread monitor: registers itself in the thread's fault record (which
// gives the thread an alternate signal stack and installs the process-wide
// fault handler on first use) and registers the one before it again when
// destroyed.
class ExecutionMonitorImplLinux : public ExecutionMonitorImpl
{
public:
    ExecutionMonitorImplLinux();
    ~ExecutionMonitorImplLinux() override;

    ExecutionMonitorImplLinux(const ExecutionMonitorImplLinux &) = delete;
    ExecutionMonitorImplLinux &operator=(const ExecutionMonitorImplLinux &) = delete;

private:
    ExecutionMonitorImpl *m_previous = nullptr;
};

} // namespace execution_monitor_impl
