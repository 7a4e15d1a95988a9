#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include <signal.h>
#include <ucontext.h>

namespace execution_monitor_impl {

class ExecutionMonitorImpl;

// What one thread's fault handling needs: the thread's registered monitor,
// the fault being handled, the thread's name and stack bounds taken in
// ordinary code, and the alternate signal stack on which the fault handler
// runs (so that it can run when the thread has used up its own stack). Made on
// first use in a thread and destroyed when the thread ends, which reinstates
// the alternate stack that was there before.
class FaultRecord
{
public:
    // The calling thread's record, made on first use. Making the first record
    // of the process installs the fault handler (FaultTranslator). Ordinary
    // code only.
    static FaultRecord *current();
    // The calling thread's record or null. Async-signal-safe.
    static FaultRecord *currentIfAny();

    ~FaultRecord();
    FaultRecord(const FaultRecord &) = delete;
    FaultRecord &operator=(const FaultRecord &) = delete;

    ExecutionMonitorImpl *monitor() const { return m_monitor.load(std::memory_order_relaxed); }
    void setMonitor(ExecutionMonitorImpl *monitor) { m_monitor.store(monitor, std::memory_order_relaxed); }

    void storeFault(const siginfo_t *info, const ucontext_t *context);
    void clearFault();
    const siginfo_t *faultInfo() const { return m_faultInfo; }
    const ucontext_t *faultContext() const { return m_faultContext; }

    // Takes the thread's name for reports written in the fault handler:
    // "Main Thread" for the application object's thread, else the thread's
    // object name. Ordinary code only.
    void refreshThreadName();
    // NUL-terminated UTF-8; async-signal-safe.
    const char *threadName() const { return m_threadName; }

    // True when a fault at faultAddress, or with the stack pointer at
    // stackPointer, lies at the low end of the thread's stack: the thread used
    // it up.
    bool isStackExhausted(std::uintptr_t faultAddress, std::uintptr_t stackPointer) const;

private:
    FaultRecord();

    std::atomic<ExecutionMonitorImpl *> m_monitor{nullptr};
    const siginfo_t *m_faultInfo = nullptr;
    const ucontext_t *m_faultContext = nullptr;
    char m_threadName[256] = {};
    std::uintptr_t m_stackLow = 0;
    std::uintptr_t m_stackHigh = 0;
    void *m_alternateStack = nullptr;
    std::size_t m_alternateStackMapped = 0;
    stack_t m_previousAlternateStack{};
    bool m_installedAlternateStack = false;
};

} // namespace execution_monitor_impl
