#pragma once

#include <functional>

class QString;

// Runs thread bodies so that nothing that goes wrong in them passes unseen.
// An exception that escapes a body is logged at critical level and the body's
// runner returns 1. A processor fault of a monitored thread (SIGSEGV, SIGBUS,
// SIGFPE, SIGILL, SIGTRAP), and a SIGABRT there (abort(), a failed assertion,
// std::terminate), becomes a crash report with the kind of fault, the
// thread's name and its call stack, handed to the crash-report handler, after
// which the process ends at once with kCrashExitCode. A fault of a thread that
// never ran execute() takes its ordinary course.
class ExecutionMonitor
{
public:
    // The code the process ends with after a crash report; a parent process
    // sees its low eight bits (0x15).
    static constexpr int kCrashExitCode = 0x40000015;
    // The most call-stack frames a crash report lists.
    static constexpr int kMaxCrashReportFrames = 150;

    using CrashReportHandler = std::function<void(const QString &report)>;

    ExecutionMonitor() = delete;

    // Runs body in the calling thread under the thread's monitor, made on the
    // first call in a thread and kept until the thread ends (nested calls share
    // it). Returns 0 when the body returns and 1 when an exception escaped it;
    // an empty body counts as a thrown std::bad_function_call.
    static int execute(const std::function<void()> &body);

    // Replaces the process-wide crash-report handler. Without one, a report is
    // logged at critical level in the category "default".
    static void setCrashReportHandler(const CrashReportHandler &handler);

    // Reads memory through a null pointer (address 16) in the calling thread.
    static void simulateCrashInCurrentThread();
    // Starts a new thread "ExecutionMonitorCrashSimulatorWorkerThread" that
    // runs simulateCrashInCurrentThread() inside execute(). The thread object
    // is never deleted.
    static void simulateCrashInWorkerThread();
};
