#pragma once

#include <ucontext.h>

namespace execution_monitor_impl {

// The monitor of one thread, made by the thread's first ExecutionMonitor::execute
// and destroyed when the thread ends.
class ExecutionMonitorImpl
{
public:
    virtual ~ExecutionMonitorImpl();

    // Builds the crash report of a fault of the calling thread, delivers it and
    // ends the process with ExecutionMonitor::kCrashExitCode. Runs in the fault
    // handler: until the report is on disk it does only async-signal-safe work;
    // a second fault while reporting ends the process at once, and a fault of
    // another thread meanwhile waits for the end.
    [[noreturn]] static void onUnhandledException(const char *description, const ucontext_t *context);
};

} // namespace execution_monitor_impl
