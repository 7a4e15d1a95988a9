#pragma once

#include "execution_monitor/execution_monitor.h"

namespace execution_monitor_impl {

// The process-wide crash-report handler.
class CrashReportHandlerSlot
{
public:
    CrashReportHandlerSlot() = delete;

    static void set(const ExecutionMonitor::CrashReportHandler &handler);
    // A copy of the handler; empty when none is set.
    static ExecutionMonitor::CrashReportHandler get();
    // Async-signal-safe.
    static bool isSet();
};

} // namespace execution_monitor_impl
