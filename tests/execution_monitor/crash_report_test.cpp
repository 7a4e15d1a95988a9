// Faults end the process, so every scenario runs as a death test: the child
// crashes, the parent reads the crash-report files it left in a directory the
// parent owns.
#include "application_logger/application_logger.h"
#include "execution_monitor/core_crash_reporter.h"
#include "execution_monitor/execution_monitor.h"
#include "execution_monitor/monitored_thread.h"

#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>

#include <gtest/gtest.h>

#include "qstring_printer.h"

#include <cstdlib>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define WITH_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WITH_ADDRESS_SANITIZER 1
#endif
#endif

namespace {

// Only the low eight bits of an exit code reach the parent through the wait status, so the
// expected status is masked the same way; ASentSignalIsNamedInTheReport pins the result at 21.
constexpr int kCrashStatus = ExecutionMonitor::kCrashExitCode & 0xFF;
constexpr char kHomeVariable[] = "KESTRO_CRASH_REPORT_TEST_HOME";

// The description every processor access fault must carry, compared with the quoted text that
// parse cuts out of a report file.
const QString kAccessViolation = QStringLiteral(
    "The thread tried to read from or write to a virtual address that it does not have appropriate access to.");

// Recurses until depth reaches 1 and faults there, so crashAtDepth(400) leaves 400 crashAtDepth
// frames under the simulateCrashInCurrentThread frame; noinline keeps each level a real call.
__attribute__((noinline)) void crashAtDepth(int depth)
{
    if (depth > 1)
        crashAtDepth(depth - 1);
    else
        ExecutionMonitor::simulateCrashInCurrentThread();
    asm volatile("" ::: "memory"); // no tail call: every level keeps its frame
}

// Each level puts a 512-byte volatile array on the stack and still needs a value after its
// recursive call, so every frame stays until the thread's stack is used up and the process faults.
__attribute__((noinline)) int recurseWithoutEnd(volatile char *previous, int depth)
{
    volatile char frame[512];
    // Reading the caller's array links the levels, so neither array can be optimized away.
    frame[0] = previous ? static_cast<char>(previous[0] + 1) : 0;
    if (depth == -1) // never: the recursion ends only when the stack does
        return frame[0];
    // Adding frame[1] after the call keeps the call out of tail position, so the frames pile up
    // instead of being reused.
    return recurseWithoutEnd(frame, depth + 1) + frame[1];
}

// Keeps the child's main thread parked while a worker thread faults; since it never returns, the
// EXPECT_EXIT block can only end through the crash exit or a signal.
[[noreturn]] void waitForTheEnd()
{
    for (;;)
        QThread::sleep(1);
}

// Fixture for every scenario: in the parent it owns the report directory, in the child it prepares
// logging and the handler, and afterwards it reads and parses the files the child left.
class CrashReportTest : public ::testing::Test
{
protected:
    // The parent makes the directory and passes it on in the environment; the
    // child, which runs this again, finds the variable set and uses it.
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty(kHomeVariable)) {
            m_home = std::make_unique<QTemporaryDir>();
            // A failed ASSERT_TRUE returns from SetUp before the variable is set, and gtest then
            // skips the test body.
            ASSERT_TRUE(m_home->isValid());
            qputenv(kHomeVariable, m_home->path().toLocal8Bit());
        }
        // Parent and child both read the path back from the environment, so m_homePath names the
        // same directory on either side.
        m_homePath = QString::fromLocal8Bit(qgetenv(kHomeVariable));
    }

    void TearDown() override
    {
        // Only the owner unsets the variable, so the next test's SetUp sees it empty and makes a
        // fresh directory; QTemporaryDir removes the old one with its reports when m_home is
        // destroyed.
        if (m_home)
            qunsetenv(kHomeVariable);
    }

    // In the child: the logger writes into the parent's directory and its
    // warnings and worse to the console, whose standard error stream carries
    // the critical lines the death tests match.
    static void prepareChild(bool withHandler = true)
    {
        // Points HOME at the shared directory, so report files written below the home directory
        // land where crashReports searches.
        qputenv("HOME", qgetenv(kHomeVariable));
        ApplicationLogger::instance()->setSettings(
            ApplicationLoggerSettings(true, false, LogLevel::Warning, 0, 1, false, QString(), QString()));
        // Passing false leaves no report handler installed, which
        // WithoutAHandlerTheReportIsOnlyLogged relies on.
        if (withHandler)
            ExecutionMonitor::setCrashReportHandler(&CoreCrashReporter::onCrashReport);
    }

    QStringList crashReports() const
    {
        QStringList texts;
        // Matches crash-*.log files at any depth below the shared directory, hidden ones included;
        // files that cannot be opened are skipped, and the order is that of the directory walk, so
        // tests rely on the count and on single reports only.
        QDirIterator it(m_homePath, QStringList{QStringLiteral("crash-*.log")}, QDir::Files | QDir::Hidden,
            QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly))
                texts.append(QString::fromUtf8(file.readAll()));
        }
        return texts;
    }

    // The parts of one report as parse cuts them out; a default Report, with empty fields and no
    // frames, stands for a text that did not match.
    struct Report
    {
        // The preamble up to the blank line after Platform, CRLF line ends kept.
        QString header;
        // The fault description without its surrounding quotes.
        QString description;
        QString thread;
        // One entry per call-stack line, the faulting frame first.
        QStringList frames;
    };

    // Splits a crash-report file into its parts, checking its form on the way.
    static Report parse(const QString &text)
    {
        Report report;
        // The preamble ends its lines with CRLF while the body uses LF; the call-stack capture
        // excludes CR, and the anchors make the whole file match or nothing.
        const QRegularExpression form(QStringLiteral(
            "^(Please, send this crash report to application manufacturer\\.\r\n\r\n"
            "Timestamp: \\w{3} \\w{3} \\d{1,2} \\d{2}:\\d{2}:\\d{2} \\d{4}\r\n"
            "Application: execution_monitor_tests\r\n"
            "Version: [^\r\n]*\r\n"
            "Platform: [^\r\n]+\r\n\r\n)"
            "Unable to continue because of a hardware or system error:\n\n"
            "\"([^\"\n]*)\"\n\n"
            "Thread: ([^\n]*)\n\n"
            "Call stack:\n([^\r]*)\n\n"
            "Sorry, but this error is unrecoverable, application will be closed\\.$"));
        const QRegularExpressionMatch match = form.match(text);
        // On a mismatch the failure message prints the whole text and an empty Report comes back,
        // so the callers' later checks fail instead of reading missing captures.
        EXPECT_TRUE(match.hasMatch()) << qPrintable(text);
        if (!match.hasMatch())
            return report;
        report.header = match.captured(1);
        report.description = match.captured(2);
        report.thread = match.captured(3);
        // Frames are split on LF; the last one is the line before the blank line and the closing
        // sentence.
        report.frames = match.captured(4).split(QLatin1Char('\n'));
        return report;
    }

    std::unique_ptr<QTemporaryDir> m_home;
    QString m_homePath;
};

} // namespace

TEST_F(CrashReportTest, CrashInTheMainThread)
{
    // The child faults inside execute; the regex is matched against the child's standard error,
    // where the console logger writes the critical line.
    EXPECT_EXIT(
        {
            prepareChild();
            ExecutionMonitor::execute(&ExecutionMonitor::simulateCrashInCurrentThread);
        },
        ::testing::ExitedWithCode(kCrashStatus),
        "CRITICAL [^\n]* - Unable to continue because of a hardware or system error:");

    // After EXPECT_EXIT returns, the parent reads what the child left in the shared directory.
    const QStringList reports = crashReports();
    ASSERT_EQ(reports.size(), 1);
    const Report report = parse(reports.first());
    EXPECT_EQ(report.description, kAccessViolation);
    EXPECT_EQ(report.thread, QStringLiteral("Main Thread"));
    ASSERT_FALSE(report.frames.isEmpty());
    // Reports cut the stack at 150 frames, as ADeepStackIsCutAfter150Frames shows exactly.
    EXPECT_LE(report.frames.size(), 150);
    // Frame 0 is the faulting read, symbolised with its source line (libdw
    // reads GCC's debug information; clang's is not always understood).
#if defined(__clang__)
    const QString lineSuffix = QStringLiteral("(, line: \\d+)?");
#else
    const QString lineSuffix = QStringLiteral(", line: \\d+");
#endif
    EXPECT_TRUE(QRegularExpression(
        QStringLiteral("^execution_monitor_tests - ExecutionMonitor::simulateCrashInCurrentThread\\(\\)%1$").arg(lineSuffix))
                    .match(report.frames.first())
                    .hasMatch())
        << qPrintable(report.frames.first());
    // The stack must reach past the faulting function into execute itself.
    EXPECT_TRUE(report.frames.join(QLatin1Char('\n')).contains(QStringLiteral("ExecutionMonitor::execute")));
}

TEST_F(CrashReportTest, CrashInTheWorkerThread)
{
    // The exit comes from the worker's fault while waitForTheEnd holds the main thread; the
    // worker's thread name must already appear on standard error.
    EXPECT_EXIT(
        {
            prepareChild();
            ExecutionMonitor::simulateCrashInWorkerThread();
            waitForTheEnd();
        },
        ::testing::ExitedWithCode(kCrashStatus), "Thread: ExecutionMonitorCrashSimulatorWorkerThread");

    const QStringList reports = crashReports();
    ASSERT_EQ(reports.size(), 1);
    const Report report = parse(reports.first());
    EXPECT_EQ(report.description, kAccessViolation);
    EXPECT_EQ(report.thread, QStringLiteral("ExecutionMonitorCrashSimulatorWorkerThread"));
    ASSERT_FALSE(report.frames.isEmpty());
    EXPECT_LE(report.frames.size(), 150);
    EXPECT_TRUE(report.frames.first().contains(QStringLiteral("simulateCrashInCurrentThread")));
}

TEST_F(CrashReportTest, CrashInARenamedMonitoredThread)
{
    // The name set before start replaces MonitoredThread's default name, and the report must carry
    // it; neither object is deleted, since the child ends in the fault.
    EXPECT_EXIT(
        {
            prepareChild();
            auto *thread = new MonitoredThread;
            thread->setObjectName(QStringLiteral("FileHashWorker"));
            QObject *worker = new QObject;
            worker->moveToThread(thread);
            thread->start();
            QMetaObject::invokeMethod(worker, &ExecutionMonitor::simulateCrashInCurrentThread);
            waitForTheEnd();
        },
        ::testing::ExitedWithCode(kCrashStatus), "Thread: FileHashWorker");

    const QStringList reports = crashReports();
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(parse(reports.first()).thread, QStringLiteral("FileHashWorker"));
}

TEST_F(CrashReportTest, ADeepStackIsCutAfter150Frames)
{
    EXPECT_EXIT(
        {
            prepareChild();
            ExecutionMonitor::execute([] { crashAtDepth(400); });
        },
        ::testing::ExitedWithCode(kCrashStatus), "");

    const QStringList reports = crashReports();
    ASSERT_EQ(reports.size(), 1);
    const Report report = parse(reports.first());
    // 400 levels exceed the cap, so exactly 150 frames remain: frame 0 is the fault, frames 1 to
    // 149 are crashAtDepth levels.
    ASSERT_EQ(report.frames.size(), 150);
    EXPECT_TRUE(report.frames.at(0).contains(QStringLiteral("simulateCrashInCurrentThread")));
    for (int i = 1; i < 150; ++i)
        EXPECT_TRUE(report.frames.at(i).contains(QStringLiteral("crashAtDepth"))) << qPrintable(report.frames.at(i));
}

TEST_F(CrashReportTest, AUsedUpStackIsReportedFromTheAlternateStack)
{
    // The fault happens once the stack is gone, so the report can only be made on the alternate
    // signal stack.
    EXPECT_EXIT(
        {
            prepareChild();
            ExecutionMonitor::execute([] { recurseWithoutEnd(nullptr, 0); });
        },
        ::testing::ExitedWithCode(kCrashStatus), "");

    const QStringList reports = crashReports();
    ASSERT_EQ(reports.size(), 1);
    const Report report = parse(reports.first());
    EXPECT_EQ(report.description, QStringLiteral("The thread used up its stack."));
    EXPECT_EQ(report.thread, QStringLiteral("Main Thread"));
    ASSERT_EQ(report.frames.size(), 150);
    // The recursion is far deeper than 150 levels, so a frame in the middle of the cut stack must
    // still be a recursion level.
    EXPECT_TRUE(report.frames.at(75).contains(QStringLiteral("recurseWithoutEnd")));
}

#if defined(__x86_64__)

namespace {

// The division runs as an idivl in inline assembly, so the compiler cannot fold or drop a division
// by zero; cltd first sign-extends eax into edx, which is why edx is listed as clobbered.
__attribute__((noinline)) int divideByRegister(int dividend, int divisor)
{
    int quotient;
    asm volatile("cltd; idivl %2" : "=a"(quotient) : "a"(dividend), "r"(divisor) : "edx", "cc");
    return quotient;
}

// One processor fault to raise inside execute, the description its report must carry, and name,
// which becomes the test-name suffix.
struct FaultKind
{
    const char *name;
    void (*fault)();
    const char *description;
};

// Captureless lambdas convert to the plain function pointer FaultKind holds; kHomeVariable is a
// constant array, so the last kind's write hits read-only memory and is described as an access
// violation.
const FaultKind kFaultKinds[] = {
    {"IntegerDivisionByZero", [] { divideByRegister(1, 0); },
        "The thread tried to divide an integer value by an integer divisor of zero."},
    {"InvalidInstruction", [] { asm volatile("ud2"); }, "The thread tried to execute an invalid instruction."},
    {"Breakpoint", [] { asm volatile("int3"); }, "A breakpoint was encountered."},
    {"WriteToReadOnlyMemory", [] { *const_cast<volatile char *>(kHomeVariable) = 'x'; },
        "The thread tried to read from or write to a virtual address that it does not have appropriate access to."},
};

class CrashReportFaultKindTest
    : public CrashReportTest
    , public ::testing::WithParamInterface<FaultKind>
{
};

} // namespace

TEST_P(CrashReportFaultKindTest, IsDescribed)
{
    const FaultKind kind = GetParam();
    // Each kind must end the child with the crash status and leave exactly one report with its own
    // description.
    EXPECT_EXIT(
        {
            prepareChild();
            ExecutionMonitor::execute(kind.fault);
        },
        ::testing::ExitedWithCode(kCrashStatus), "");
    const QStringList reports = crashReports();
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(parse(reports.first()).description, QString::fromUtf8(kind.description));
}

INSTANTIATE_TEST_SUITE_P(Kinds, CrashReportFaultKindTest, ::testing::ValuesIn(kFaultKinds),
    [](const ::testing::TestParamInfo<FaultKind> &info) { return std::string(info.param.name); });

#endif

// A fault signal that a process sent (kill -SEGV) is no processor fault, but
// the report still says which signal ended the process, and the exit code is
// the documented one.
TEST_F(CrashReportTest, ASentSignalIsNamedInTheReport)
{
    static_assert(kCrashStatus == 21, "operators find this code in the guide");
    // The process sends SIGSEGV to itself with kill, so no processor fault happened and the report
    // names the signal instead of describing a fault.
    EXPECT_EXIT(
        {
            prepareChild();
            ExecutionMonitor::execute([] { ::kill(::getpid(), SIGSEGV); });
        },
        ::testing::ExitedWithCode(kCrashStatus), "Signal SIGSEGV \\(Segmentation fault\\) sent by a process\\.");
    const QStringList reports = crashReports();
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(parse(reports.first()).description,
              QStringLiteral("Signal SIGSEGV (Segmentation fault) sent by a process."));
}

// What a failed assert() calls (glibc); declared here since <cassert> leaves
// it out where assertions are not checked.
extern "C" [[noreturn]] void __assert_fail(const char *assertion, const char *file, unsigned int line,
                                           const char *function) noexcept;

namespace {

// One way for the program to end itself, the description its report must carry, and the name used
// as the test-name suffix.
struct AbortKind
{
    const char *name;
    void (*abort)();
    const char *description;
};

// Shared by abort, the failed assertion and qFatal, which all end through SIGABRT raised by the
// process itself.
const char kAbortedItself[] =
    "Signal SIGABRT (Aborted): the process aborted itself (abort(), a failed assertion or std::terminate).";

// noinline keeps the throw in a function of its own, so it happens at run time.
__attribute__((noinline)) void throwTheLastStraw()
{
    throw std::runtime_error("the last straw");
}

void throwThroughNoexcept() noexcept
{
    // Calling through a volatile pointer hides the callee, so the exception really leaves this
    // noexcept function at run time, where the language calls std::terminate; the expected
    // description quotes the exception's what() text.
    void (*volatile thrower)() = &throwTheLastStraw;
    thrower();
}

// Every way the program ends itself through SIGABRT leaves a report, as a
// fault does, and the documented exit code instead of death by the signal.
const AbortKind kAbortKinds[] = {
    {"Abort", [] { std::abort(); }, kAbortedItself},
    // What a failed assert() calls, whether or not this build checks assertions.
    {"FailedAssertion", [] { __assert_fail("1 == 2", __FILE__, __LINE__, __func__); }, kAbortedItself},
    {"QtFatal", [] { qFatal("A fatal condition"); }, kAbortedItself},
    {"UncaughtException", [] { throwThroughNoexcept(); },
     "std::terminate was called after an exception escaped: the last straw"},
    {"TerminateWithoutException", [] { std::terminate(); }, "std::terminate was called without an exception."},
};

class CrashReportAbortTest : public CrashReportTest, public ::testing::WithParamInterface<AbortKind>
{
};

} // namespace

TEST_P(CrashReportAbortTest, LeavesAReportAndALastLine)
{
    const AbortKind kind = GetParam();
    // Every kind must leave one report and the critical line on standard error, and end with the
    // crash status, not death by SIGABRT.
    EXPECT_EXIT(
        {
            prepareChild();
            ExecutionMonitor::execute(kind.abort);
        },
        ::testing::ExitedWithCode(kCrashStatus),
        "CRITICAL [^\n]* - Unable to continue because of a hardware or system error:");
    const QStringList reports = crashReports();
    ASSERT_EQ(reports.size(), 1);
    const Report report = parse(reports.first());
    EXPECT_EQ(report.description, QString::fromUtf8(kind.description));
    EXPECT_EQ(report.thread, QStringLiteral("Main Thread"));
    // Only a non-empty stack is required here; its frames differ by kind.
    EXPECT_FALSE(report.frames.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, CrashReportAbortTest, ::testing::ValuesIn(kAbortKinds),
                         [](const ::testing::TestParamInfo<AbortKind> &info) { return std::string(info.param.name); });

TEST_F(CrashReportTest, WithoutAHandlerTheReportIsOnlyLogged)
{
    // With no handler the whole description and thread name must appear on standard error, since
    // that log line is the only trace.
    EXPECT_EXIT(
        {
            prepareChild(false);
            ExecutionMonitor::execute(&ExecutionMonitor::simulateCrashInCurrentThread);
        },
        ::testing::ExitedWithCode(kCrashStatus),
        "CRITICAL [^\n]* - Unable to continue because of a hardware or system error:\n\n\"The thread tried to read "
        "from or write to a virtual address that it does not have appropriate access to\\.\"\n\nThread: Main Thread");
    // No handler means no report file in the shared directory.
    EXPECT_TRUE(crashReports().isEmpty());
}

TEST_F(CrashReportTest, TwoThreadsFaultingTogetherLeaveOneReport)
{
    // Three worker threads start back to back and fault at about the same time; however many
    // fault, exactly one report file must be left.
    EXPECT_EXIT(
        {
            prepareChild();
            ExecutionMonitor::simulateCrashInWorkerThread();
            ExecutionMonitor::simulateCrashInWorkerThread();
            ExecutionMonitor::simulateCrashInWorkerThread();
            waitForTheEnd();
        },
        ::testing::ExitedWithCode(kCrashStatus), "");
    const QStringList reports = crashReports();
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(parse(reports.first()).thread, QStringLiteral("ExecutionMonitorCrashSimulatorWorkerThread"));
}

TEST_F(CrashReportTest, AFaultWhileReportingLeavesTheFirstReport)
{
    // The handler itself faults: the report written before it, with what the
    // fault handler could learn without allocating, stays.
    EXPECT_EXIT(
        {
            prepareChild();
            ExecutionMonitor::setCrashReportHandler(
                [](const QString &) { ExecutionMonitor::simulateCrashInCurrentThread(); });
            ExecutionMonitor::execute(&ExecutionMonitor::simulateCrashInCurrentThread);
        },
        ::testing::ExitedWithCode(kCrashStatus), "A fault while reporting a fault");

    // The handler's own fault must leave the first report file intact and alone.
    const QStringList reports = crashReports();
    ASSERT_EQ(reports.size(), 1);
    const Report report = parse(reports.first());
    EXPECT_EQ(report.description, kAccessViolation);
    EXPECT_EQ(report.thread, QStringLiteral("Main Thread"));
    ASSERT_FALSE(report.frames.isEmpty());
    EXPECT_LE(report.frames.size(), 150);
    // Only the module prefix of frame 0 is checked, not its function.
    EXPECT_TRUE(report.frames.first().startsWith(QStringLiteral("execution_monitor_tests - ")))
        << qPrintable(report.frames.first());
}

// A thread started neither through execute nor as a MonitoredThread is not monitored; the empty
// execute only installs the fault handler.
TEST_F(CrashReportTest, AFaultOfAnUnmonitoredThreadTakesItsOrdinaryCourse)
{
#if defined(WITH_ADDRESS_SANITIZER)
    // The address sanitizer's own fault handler was there first and reports it.
    const auto ordinaryEnd = [](int status) { return WIFEXITED(status) && WEXITSTATUS(status) != kCrashStatus; };
#else
    // Without the sanitizer the child must die by SIGSEGV as an unhandled fault does; with it,
    // exit with any status but the crash status.
    const auto ordinaryEnd = ::testing::KilledBySignal(SIGSEGV);
#endif
    EXPECT_EXIT(
        {
            prepareChild();
            ExecutionMonitor::execute([] {}); // the fault handler is installed
            std::thread(&ExecutionMonitor::simulateCrashInCurrentThread).join();
        },
        ordinaryEnd, "");
    // An unmonitored fault leaves no report file.
    EXPECT_TRUE(crashReports().isEmpty());
}
