#pragma once

#include <signal.h>

namespace execution_monitor_impl {

// The process-wide handler of processor faults (SIGSEGV, SIGBUS, SIGFPE,
// SIGILL, SIGTRAP) and of SIGABRT, which abort(), a failed assertion and
// std::terminate raise; a terminate handler installed with it notes which
// exception escaped, for the report. It runs on the faulting thread's
// alternate stack. A fault
// of a thread with a registered monitor becomes a crash report
// (ExecutionMonitorImpl::onUnhandledException); any other fault goes to the
// handler that was installed before, or takes the default action.
class FaultTranslator
{
public:
    FaultTranslator() = delete;

    // Installs the handler once per process and readies what it needs (the
    // stack walker's unwinder) so that the handler itself need not load it.
    static void installOnce();

    // The text for a fault: the description of its kind, or the signal's
    // name when the kind is not known or a process sent the signal. A
    // SIGABRT the process raised itself says so, and names the exception
    // when std::terminate was called for one.
    static const char *describe(int signalNumber, const siginfo_t *info, const void *context);

private:
    static void onSignal(int signalNumber, siginfo_t *info, void *context);
    static void passOn(int signalNumber, siginfo_t *info, void *context);
};

} // namespace execution_monitor_impl
