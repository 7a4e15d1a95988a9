/*
 * Feeds hand-built siginfo_t records to FaultTranslator::describe and compares the sentence it
 * returns. Processor faults map by signal and code to a fixed text. Sender codes such as SI_USER,
 * SI_TKILL and SI_QUEUE name the signal and say a process sent it, and unknown codes name the
 * signal alone. A SIGABRT whose si_pid is this process says it aborted itself, and a SIGSEGV just
 * below the thread's stack is reported as a used-up stack.
 */
#include "execution_monitor/impl/fault_record.h"
#include "execution_monitor/impl/fault_translator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

using execution_monitor_impl::FaultRecord;
using execution_monitor_impl::FaultTranslator;

namespace {

// Zeroes the record so every field but the signal, code and address is 0, si_pid included; the
// default address 0x10 lies far from any thread stack, and no context is passed.
std::string describe(int signalNumber, int code, void *address = reinterpret_cast<void *>(0x10))
{
    siginfo_t info;
    std::memset(&info, 0, sizeof info);
    info.si_signo = signalNumber;
    info.si_code = code;
    info.si_addr = address;
    return FaultTranslator::describe(signalNumber, &info, nullptr);
}

} // namespace

TEST(FaultTranslator, DescribesFaultKinds)
{
    const std::string accessViolation =
        "The thread tried to read from or write to a virtual address that it does not have appropriate access to.";
    const std::string illegal = "The thread tried to execute an invalid instruction.";
    const std::string unknown = "Unknown exception.";
    struct Case
    {
        int signalNumber;
        int code;
        std::string text;
    };
    // Each row sets only signal and code through describe, so the SIGABRT rows get si_pid 0, never
    // this process's id, and count as sent by another process.
    const Case cases[] = {
        {SIGSEGV, SEGV_MAPERR, accessViolation},
        {SIGSEGV, SEGV_ACCERR, accessViolation},
        {SIGBUS, BUS_ADRALN,
         "The thread tried to read or write data that is misaligned on hardware that does not provide alignment."},
        {SIGBUS, BUS_ADRERR,
         "The thread tried to access a page that was not present and the system could not load the page."},
        {SIGBUS, BUS_OBJERR,
         "The thread tried to access a page that was not present and the system could not load the page."},
        {SIGFPE, FPE_INTDIV, "The thread tried to divide an integer value by an integer divisor of zero."},
        {SIGFPE, FPE_INTOVF, "Integer operation overflow."},
        {SIGFPE, FPE_FLTDIV, "The thread tried to divide a floating-point value by a floating-point divisor of zero."},
        {SIGFPE, FPE_FLTOVF, "Floating-point operation overflow."},
        {SIGFPE, FPE_FLTUND, "Floating-point operation underflow."},
        {SIGFPE, FPE_FLTRES,
         "The result of a floating-point operation cannot be represented exactly as a decimal fraction."},
        {SIGFPE, FPE_FLTINV, "Invalid floating-point operation."},
        {SIGFPE, FPE_FLTSUB, "The thread tried to access an array element that is out of bounds."},
        {SIGILL, ILL_ILLOPC, illegal},
        {SIGILL, ILL_ILLOPN, illegal},
        {SIGILL, ILL_PRVOPC,
         "The thread tried to execute an instruction whose operation is not allowed in the current machine mode."},
        {SIGTRAP, TRAP_BRKPT, "A breakpoint was encountered."},
        {SIGTRAP, SI_KERNEL, "A breakpoint was encountered."},
        {SIGTRAP, TRAP_TRACE,
         "A trace trap or other single-instruction mechanism signaled that one instruction has been executed."},
        // Sent by a process, not raised by the processor: the signal is named.
        {SIGSEGV, SI_USER, "Signal SIGSEGV (Segmentation fault) sent by a process."},
        {SIGSEGV, SI_TKILL, "Signal SIGSEGV (Segmentation fault) sent by a process."},
        {SIGFPE, SI_QUEUE, "Signal SIGFPE (Floating-point exception) sent by a process."},
        {SIGBUS, SI_USER, "Signal SIGBUS (Bus error) sent by a process."},
        {SIGILL, SI_USER, "Signal SIGILL (Illegal instruction) sent by a process."},
        {SIGTRAP, SI_USER, "Signal SIGTRAP (Trace/breakpoint trap) sent by a process."},
        // A kind the table does not know: still the signal.
        {SIGBUS, 99, "Signal SIGBUS (Bus error)."},
        {SIGFPE, 99, "Signal SIGFPE (Floating-point exception)."},
        {SIGILL, 99, "Signal SIGILL (Illegal instruction)."},
        {SIGTRAP, 99, "Signal SIGTRAP (Trace/breakpoint trap)."},
        {SIGABRT, SI_USER, "Signal SIGABRT (Aborted) sent by a process."},
        {SIGABRT, 99, "Signal SIGABRT (Aborted)."},
        // Never handed over: no fault signal.
        {SIGUSR1, 1, unknown},
    };
    for (const Case &c : cases) {
        // The trace names the failing row by its numbers.
        SCOPED_TRACE(testing::Message() << "signal " << c.signalNumber << " code " << c.code);
        EXPECT_EQ(describe(c.signalNumber, c.code), c.text);
    }
}

// abort() raises SIGABRT in the process itself; another process's kill does not.
TEST(FaultTranslator, ASIGABRTOfTheProcessItselfSaysItAborted)
{
    siginfo_t info;
    std::memset(&info, 0, sizeof info);
    info.si_signo = SIGABRT;
    info.si_code = SI_TKILL;
    // si_pid equal to this process's id marks a SIGABRT that the process raised itself.
    info.si_pid = ::getpid();
    EXPECT_EQ(std::string(FaultTranslator::describe(SIGABRT, &info, nullptr)),
              "Signal SIGABRT (Aborted): the process aborted itself (abort(), a failed assertion or std::terminate).");
    // Any other sender id, here one more than this process's, gives the sent-by-a-process text.
    info.si_pid = ::getpid() + 1;
    EXPECT_EQ(std::string(FaultTranslator::describe(SIGABRT, &info, nullptr)),
              "Signal SIGABRT (Aborted) sent by a process.");
}

TEST(FaultTranslator, AFaultBelowTheStackIsAUsedUpStack)
{
    // This thread's FaultRecord is obtained before the stack-bound checks.
    FaultRecord::current();
    pthread_attr_t attributes;
    // pthread_getattr_np reports the calling thread's stack; low is its lowest address, the end a
    // growing stack runs into.
    ASSERT_EQ(pthread_getattr_np(pthread_self(), &attributes), 0);
    void *low = nullptr;
    size_t size = 0;
    ASSERT_EQ(pthread_attr_getstack(&attributes, &low, &size), 0);
    pthread_attr_destroy(&attributes);
    char *stackLow = static_cast<char *>(low);

    // Addresses 100 and 4088 bytes below the low end both count as a used-up stack, for either
    // SEGV code.
    EXPECT_EQ(describe(SIGSEGV, SEGV_MAPERR, stackLow - 100), "The thread used up its stack.");
    EXPECT_EQ(describe(SIGSEGV, SEGV_ACCERR, stackLow - 4096 + 8), "The thread used up its stack.");
    // An address in the middle of the stack is an ordinary access violation.
    EXPECT_EQ(describe(SIGSEGV, SEGV_MAPERR, stackLow + size / 2),
        "The thread tried to read from or write to a virtual address that it does not have appropriate access to.");
}
