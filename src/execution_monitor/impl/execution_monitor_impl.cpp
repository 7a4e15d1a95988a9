#include "execution_monitor/impl/execution_monitor_impl.h"

#include "application_logger/impl/crash_report_file.h"
#include "execution_monitor/execution_monitor.h"
#include "execution_monitor/impl/crash_report_handler_slot.h"
#include "execution_monitor/impl/fault_record.h"
#include "execution_monitor/impl/signal_safe_text.h"
#include "execution_monitor/impl/stack_walker_impl.h"
#include "execution_monitor/impl/stack_walker_impl_linux.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QString>
#include <QtCore/QThread>

#include <atomic>
#include <cstdint>
#include <cstring>

#include <signal.h>
#include <unistd.h>

namespace execution_monitor_impl {

namespace {

// How long building and delivering the full report may take before the
// process is ended anyway (a fault can leave a lock held that it needs).
constexpr unsigned kReportWatchdogSeconds = 20;

const char kReportIntro[] = "Unable to continue because of a hardware or system error:\n\n";
const char kReportOutro[] = "Sorry, but this error is unrecoverable, application will be closed.";

// The thread that reports a fault; 0 while none does.
std::atomic<pid_t> g_reportingThread{0};

// The report written from the fault handler. Static: only the reporting thread uses it.
char g_reportBuffer[128 * 1024];

void writeToStandardError(const char *text)
{
    const ssize_t ignored = ::write(STDERR_FILENO, text, std::strlen(text));
    (void)ignored;
}

void onWatchdog(int)
{
    writeToStandardError("The crash report took too long; ending the process.\n");
    _exit(ExecutionMonitor::kCrashExitCode);
}

void armWatchdog()
{
    struct sigaction action{};
    action.sa_handler = &onWatchdog;
    sigemptyset(&action.sa_mask);
    sigaction(SIGALRM, &action, nullptr);
    alarm(kReportWatchdogSeconds);
}

// The report with what a fault handler can learn safely, written straight
// into a crash-report file. Only allocation-free, lock-free work.
void writeEmergencyReport(const char *description, const ucontext_t *context)
{
    std::uintptr_t addresses[ExecutionMonitor::kMaxCrashReportFrames];
    const int frameCount =
        StackWalkerImplLinux::captureFaultFrames(context, addresses, ExecutionMonitor::kMaxCrashReportFrames);
    const FaultRecord *record = FaultRecord::currentIfAny();

    SignalSafeText text(g_reportBuffer, sizeof g_reportBuffer);
    text.append(kReportIntro);
    text.append("\"");
    text.append(description);
    text.append("\"\n\n");
    text.append("Thread: ");
    text.append(record ? record->threadName() : "");
    text.append("\n\n");
    text.append("Call stack:\n");
    for (int i = 0; i < frameCount; ++i) {
        if (i > 0)
            text.append("\n");
        StackWalkerImplLinux::appendFaultFrameText(text, addresses[i]);
    }
    text.append("\n\n");
    text.append(kReportOutro);
    // Nothing safe is left to do on failure here; the full report written
    // next then makes a file of its own.
    (void)application_logger_impl::CrashReportFile::writeFromFaultHandler(text.data(), text.size());
}

QString currentThreadName()
{
    const QCoreApplication *application = QCoreApplication::instance();
    if (application && QThread::currentThread() == application->thread())
        return QStringLiteral("Main Thread");
    return QThread::currentThread()->objectName();
}

} // namespace

ExecutionMonitorImpl::~ExecutionMonitorImpl() = default;

void ExecutionMonitorImpl::onUnhandledException(const char *description, const ucontext_t *context)
{
    const pid_t self = gettid();
    pid_t reporting = 0;
    if (!g_reportingThread.compare_exchange_strong(reporting, self)) {
        if (reporting == self) {
            writeToStandardError("A fault while reporting a fault; ending the process.\n");
            _exit(ExecutionMonitor::kCrashExitCode);
        }
        // Another thread reports; it ends the process.
        for (;;)
            pause();
    }

    // First the report that needs nothing but system calls, so that a crash
    // report exists whatever happens next. It goes where the handler's report
    // would go, and that one then replaces it.
    if (CrashReportHandlerSlot::isSet())
        writeEmergencyReport(description, context);

    // Then the full report, through ordinary code that may allocate and lock.
    armWatchdog();
    try {
        QString callStack;
        {
            std::unique_ptr<StackWalkerImpl> walker = StackWalkerImpl::create(context);
            callStack = walker->callStackText(0, ExecutionMonitor::kMaxCrashReportFrames);
        }
        QString report = QLatin1String(kReportIntro);
        report += QLatin1Char('"') + QString::fromUtf8(description) + QLatin1String("\"\n\n");
        report += QLatin1String("Thread: ") + currentThreadName() + QLatin1String("\n\n");
        report += QLatin1String("Call stack:\n") + callStack + QLatin1String("\n\n");
        report += QLatin1String(kReportOutro);

        const ExecutionMonitor::CrashReportHandler handler = CrashReportHandlerSlot::get();
        if (handler)
            handler(report);
        else
            qCritical().noquote() << report;
    } catch (...) {
        // Nothing may keep the process alive now.
    }
    _exit(ExecutionMonitor::kCrashExitCode);
}

} // namespace execution_monitor_impl
