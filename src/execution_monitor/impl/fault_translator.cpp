/*
 * Installs the process-wide handler for the fault signals and a terminate handler, and turns each
 * caught signal into a text that describes the fault. installOnce is reached through
 * FaultRecord::current and does its work only once per process. onSignal hands a fault of a thread
 * with a registered monitor to ExecutionMonitorImpl::onUnhandledException, together with
 * describe()'s text. For any other thread, passOn gives the signal to the action that was in force
 * before, or to the default action. describe() reads the signal number, si_code and sender, and
 * for SIGSEGV the thread's stack bounds. For a SIGABRT the process sent itself, it uses the reason
 * onTerminate stored.
 */
#include "execution_monitor/impl/fault_translator.h"

#include "execution_monitor/impl/execution_monitor_impl.h"
#include "execution_monitor/impl/fault_record.h"
#include "execution_monitor/impl/stack_walker_impl_linux.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <initializer_list>
#include <mutex>

#include <ucontext.h>
#include <unistd.h>

namespace execution_monitor_impl {

namespace {

// SIGABRT too: abort(), a failed assertion and std::terminate end the process
// through it, and would otherwise leave neither a report nor a last line.
constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT};
// Element count of kFaultSignals; it sizes g_previousActions and bounds every lookup.
constexpr int kSignalCount = sizeof kFaultSignals / sizeof kFaultSignals[0];

// The actions that were in force before ours, by index into kFaultSignals.
struct sigaction g_previousActions[kSignalCount];

// Ensures the previous actions are saved only once; a second save would record this file's own
// handler as the previous one.
std::once_flag g_installOnce;

// Linear search for the signal's slot in kFaultSignals and g_previousActions; -1 for a signal not
// in the list, which passOn then treats as having no saved action.
int signalIndex(int signalNumber)
{
    for (int i = 0; i < kSignalCount; ++i) {
        if (kFaultSignals[i] == signalNumber)
            return i;
    }
    return -1;
}

// Fixed texts returned by describe(); their static storage lets the fault handler return them
// without copying or allocating.
const char kMisaligned[] =
    "The thread tried to read or write data that is misaligned on hardware that does not provide alignment.";
const char kBreakpoint[] = "A breakpoint was encountered.";
const char kSingleStep[] =
    "A trace trap or other single-instruction mechanism signaled that one instruction has been executed.";
const char kAccessViolation[] =
    "The thread tried to read from or write to a virtual address that it does not have appropriate access to.";
const char kInPageError[] =
    "The thread tried to access a page that was not present and the system could not load the page.";
const char kIllegalInstruction[] = "The thread tried to execute an invalid instruction.";
const char kArrayBoundsExceeded[] = "The thread tried to access an array element that is out of bounds.";
const char kFloatDivideByZero[] =
    "The thread tried to divide a floating-point value by a floating-point divisor of zero.";
const char kFloatInexactResult[] =
    "The result of a floating-point operation cannot be represented exactly as a decimal fraction.";
const char kFloatInvalidOperation[] = "Invalid floating-point operation.";
const char kFloatOverflow[] = "Floating-point operation overflow.";
const char kFloatUnderflow[] = "Floating-point operation underflow.";
const char kIntDivideByZero[] = "The thread tried to divide an integer value by an integer divisor of zero.";
const char kIntOverflow[] = "Integer operation overflow.";
const char kPrivilegedInstruction[] =
    "The thread tried to execute an instruction whose operation is not allowed in the current machine mode.";
// Chosen for SIGSEGV before si_code is looked at, when the fault lies at the low end of the
// thread's stack.
const char kStackOverflow[] = "The thread used up its stack.";
const char kUnknown[] = "Unknown exception.";

// What a report says when the kind of fault is not known, or when a process
// sent the signal: the signal's name at least.
struct SignalText
{
    int signalNumber;
    // Used when the kernel raised the signal but si_code has no text of its own.
    const char *raised;
    // Used when si_code <= 0, that is, when a process sent the signal.
    const char *sent;
};

// Searched by signalText; there is one entry for each signal in kFaultSignals.
constexpr SignalText kSignalTexts[] = {
    {SIGSEGV, "Signal SIGSEGV (Segmentation fault).", "Signal SIGSEGV (Segmentation fault) sent by a process."},
    {SIGBUS, "Signal SIGBUS (Bus error).", "Signal SIGBUS (Bus error) sent by a process."},
    {SIGFPE, "Signal SIGFPE (Floating-point exception).",
     "Signal SIGFPE (Floating-point exception) sent by a process."},
    {SIGILL, "Signal SIGILL (Illegal instruction).", "Signal SIGILL (Illegal instruction) sent by a process."},
    {SIGTRAP, "Signal SIGTRAP (Trace/breakpoint trap).", "Signal SIGTRAP (Trace/breakpoint trap) sent by a process."},
    {SIGABRT, "Signal SIGABRT (Aborted).", "Signal SIGABRT (Aborted) sent by a process."},
};

// Returned for a SIGABRT the process sent itself when onTerminate stored no reason, as for a
// direct abort().
const char kAbortedItself[] =
    "Signal SIGABRT (Aborted): the process aborted itself (abort(), a failed assertion or std::terminate).";

// What std::terminate was called for, taken by the terminate handler before
// it aborts; empty until then. Written once, read by the fault handler.
char g_terminateReason[512];
// Set only after g_terminateReason is complete, with release ordering, so describe() never reads a
// half-written string.
std::atomic<bool> g_hasTerminateReason{false};
// The handler std::set_terminate returned at install; onTerminate calls it after storing the
// reason.
std::terminate_handler g_previousTerminateHandler = nullptr;

// Joins the two parts into g_terminateReason and skips null parts. The result is cut to 511
// characters plus the terminator, so with a prefix of n characters, what() keeps at most 511 - n.
void copyReason(const char *first, const char *second)
{
    std::size_t size = 0;
    for (const char *part : {first, second}) {
        // size stops at 511, so the terminator written after the loop always fits.
        for (; part && *part && size < sizeof g_terminateReason - 1; ++part)
            g_terminateReason[size++] = *part;
    }
    g_terminateReason[size] = '\0';
}

// Names the exception that ended the process, then lets the handler that was
// there before do what it does (the standard library's prints the exception
// and aborts).
[[noreturn]] void onTerminate()
{
    // Only the first call stores a reason; any later one keeps the first text.
    if (!g_hasTerminateReason.load(std::memory_order_acquire)) {
        const std::exception_ptr current = std::current_exception();
        if (!current) {
            copyReason("std::terminate was called without an exception.", nullptr);
        } else {
            // Rethrowing the current exception is the way to reach its what(); an exception that
            // is no std::exception falls to catch (...).
            try {
                std::rethrow_exception(current);
            } catch (const std::exception &exception) {
                copyReason("std::terminate was called after an exception escaped: ", exception.what());
            } catch (...) {
                copyReason("std::terminate was called after an exception escaped that is no std::exception.", nullptr);
            }
        }
        g_hasTerminateReason.store(true, std::memory_order_release);
    }
    // If the previous handler returns, or there was none, std::abort raises the SIGABRT that
    // describe() reports with the stored reason.
    if (g_previousTerminateHandler)
        g_previousTerminateHandler();
    std::abort();
}

// Gives the sent form for a signal from a process and the raised form otherwise; kUnknown for a
// signal not in the table.
const char *signalText(int signalNumber, bool sent)
{
    for (const SignalText &text : kSignalTexts) {
        if (text.signalNumber == signalNumber)
            return sent ? text.sent : text.raised;
    }
    return kUnknown;
}

// Reads the interrupted stack pointer from the saved register context; 0 for a null context or for
// an architecture not handled here.
std::uintptr_t stackPointerOf(const void *context)
{
#if defined(__x86_64__)
    return context ? static_cast<std::uintptr_t>(static_cast<const ucontext_t *>(context)->uc_mcontext.gregs[REG_RSP])
                   : 0;
#elif defined(__aarch64__)
    return context ? static_cast<std::uintptr_t>(static_cast<const ucontext_t *>(context)->uc_mcontext.sp) : 0;
#else
    (void)context;
    return 0;
#endif
}

} // namespace

void FaultTranslator::installOnce()
{
    // Every thread's first FaultRecord comes here, but only the first call saves the actions that
    // were in force before.
    std::call_once(g_installOnce, [] {
        StackWalkerImplLinux::prepareForFaults();
        struct sigaction action{};
        action.sa_sigaction = &FaultTranslator::onSignal;
        // SA_NODEFER: a fault inside the handler reaches it again (and ends the
        // process with the crash code) instead of killing it by the blocked signal.
        action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
        // No extra signals are blocked while the handler runs.
        sigemptyset(&action.sa_mask);
        // Each previous action is saved by index, so passOn can hand signals of unmonitored
        // threads back to it.
        for (int i = 0; i < kSignalCount; ++i)
            sigaction(kFaultSignals[i], &action, &g_previousActions[i]);
        // Set in the same once-only step, so the previous terminate handler is saved only once.
        g_previousTerminateHandler = std::set_terminate(&onTerminate);
    });
}

const char *FaultTranslator::describe(int signalNumber, const siginfo_t *info, const void *context)
{
    // abort() gives a SIGABRT with si_code <= 0 and this process's pid as sender; it is reported
    // with the terminate reason when one was stored.
    if (signalNumber == SIGABRT && info && info->si_code <= 0 && info->si_pid == getpid()) {
        if (g_hasTerminateReason.load(std::memory_order_acquire))
            return g_terminateReason;
        return kAbortedItself;
    }
    // A signal sent by a process (kill, raise) is no processor fault.
    if (!info || info->si_code <= 0)
        return signalText(signalNumber, true);
    // From here si_code > 0: the kernel raised the signal, and si_code names the kind of fault.
    switch (signalNumber) {
    case SIGSEGV: {
        // current() is for ordinary code only, so the fault handler uses currentIfAny.
        const FaultRecord *record = FaultRecord::currentIfAny();
        // Example: a thread whose stack starts at address L, faulting at L - 100 in the guard area
        // or with its stack pointer there, is reported as kStackOverflow, not as an access
        // violation.
        if (record
            && record->isStackExhausted(reinterpret_cast<std::uintptr_t>(info->si_addr), stackPointerOf(context)))
            return kStackOverflow;
        switch (info->si_code) {
#ifdef SEGV_BNDERR
        // SEGV_BNDERR exists only on some systems, hence the #ifdef.
        case SEGV_BNDERR:
            return kArrayBoundsExceeded;
#endif
        default:
            return kAccessViolation;
        }
    }
    case SIGBUS:
        switch (info->si_code) {
        case BUS_ADRALN:
            return kMisaligned;
        // Both codes map to the in-page text.
        case BUS_ADRERR:
        case BUS_OBJERR:
            return kInPageError;
        default:
            return signalText(signalNumber, false);
        }
    case SIGFPE:
        switch (info->si_code) {
        case FPE_INTDIV:
            return kIntDivideByZero;
        case FPE_INTOVF:
            return kIntOverflow;
        case FPE_FLTDIV:
            return kFloatDivideByZero;
        case FPE_FLTOVF:
            return kFloatOverflow;
        case FPE_FLTUND:
            return kFloatUnderflow;
        case FPE_FLTRES:
            return kFloatInexactResult;
        case FPE_FLTINV:
            return kFloatInvalidOperation;
        // FPE_FLTSUB is a subscript out of range, so it shares the array-bounds text.
        case FPE_FLTSUB:
            return kArrayBoundsExceeded;
        default:
            return signalText(signalNumber, false);
        }
    case SIGILL:
        switch (info->si_code) {
        // A privileged opcode or privileged register.
        case ILL_PRVOPC:
        case ILL_PRVREG:
            return kPrivilegedInstruction;
        // These SIGILL codes (illegal opcode, operand, addressing mode, trap, coprocessor error,
        // internal stack error) all give the one illegal-instruction text.
        case ILL_ILLOPC:
        case ILL_ILLOPN:
        case ILL_ILLADR:
        case ILL_ILLTRP:
        case ILL_COPROC:
        case ILL_BADSTK:
            return kIllegalInstruction;
        default:
            return signalText(signalNumber, false);
        }
    case SIGTRAP:
        switch (info->si_code) {
        case TRAP_BRKPT:
        case SI_KERNEL: // int3 on x86
#ifdef TRAP_HWBKPT
        case TRAP_HWBKPT:
#endif
            return kBreakpoint;
        // TRAP_TRACE: the thread stopped after one traced instruction.
        case TRAP_TRACE:
            return kSingleStep;
        default:
            return signalText(signalNumber, false);
        }
    // Reached by a kernel-raised SIGABRT and by any signal not listed above; both get the plain
    // raised text.
    default:
        return signalText(signalNumber, false);
    }
}

// Runs on the alternate stack and takes over only for threads whose record has a registered
// monitor, that is, threads inside ExecutionMonitor::execute.
void FaultTranslator::onSignal(int signalNumber, siginfo_t *info, void *context)
{
    FaultRecord *record = FaultRecord::currentIfAny();
    // No record means the thread never ran execute(); a null monitor means its monitors are gone
    // and none was registered before them.
    if (!record || !record->monitor()) {
        passOn(signalNumber, info, context);
        return;
    }
    // Stored before reporting, so the record holds the raw siginfo and context while the report is
    // built.
    record->storeFault(info, static_cast<const ucontext_t *>(context));
    // Does not return: it ends the process, or waits forever while another thread reports.
    ExecutionMonitorImpl::onUnhandledException(
        describe(signalNumber, info, context), static_cast<const ucontext_t *>(context));
}

// Hands a signal of an unmonitored thread to the action saved at install, or falls back to the
// default action.
void FaultTranslator::passOn(int signalNumber, siginfo_t *info, void *context)
{
    // Clears any stored fault, since this signal is not reported by the monitor.
    if (FaultRecord *record = FaultRecord::currentIfAny())
        record->clearFault();
    const int index = signalIndex(signalNumber);
    if (index >= 0) {
        const struct sigaction &previous = g_previousActions[index];
        // A three-argument handler gets the full siginfo and context.
        if ((previous.sa_flags & SA_SIGINFO) && previous.sa_sigaction) {
            previous.sa_sigaction(signalNumber, info, context);
            return;
        }
        // A plain handler other than SIG_DFL and SIG_IGN gets only the signal number; otherwise
        // control falls through to the default action.
        if (!(previous.sa_flags & SA_SIGINFO) && previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
            previous.sa_handler(signalNumber);
            return;
        }
    }
    // The default action: reinstate it and raise the signal again (a fault
    // would recur on return, but a trap or a sent signal would not).
    struct sigaction defaultAction{};
    defaultAction.sa_handler = SIG_DFL;
    sigemptyset(&defaultAction.sa_mask);
    // Resetting to SIG_DFL first makes the raised signal take the default action instead of
    // reaching onSignal again.
    sigaction(signalNumber, &defaultAction, nullptr);
    // raise delivers the signal to the calling thread.
    raise(signalNumber);
}

} // namespace execution_monitor_impl
