/*
 * Checks ExecutionMonitor::execute from the caller's side. It checks the value returned for a body
 * that returns or throws, and the critical message LogCapture records for each. It also checks
 * that execute runs the body in the calling thread, nests, and leaves an alternate signal stack in
 * place. Two further checks cover MonitoredThread running a Qt event loop and CoreCrashReporter
 * logging a report text unchanged.
 */
#include "execution_monitor/core_crash_reporter.h"
#include "execution_monitor/execution_monitor.h"
#include "execution_monitor/monitored_thread.h"

#include "log_capture.h"

#include <QtCore/QThread>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "qstring_printer.h"

#include <atomic>
#include <functional>
#include <stdexcept>
#include <thread>

#include <signal.h>

TEST(ExecutionMonitorExecute, ResultsAndLoggedExceptions)
{
    // One body for execute, the value it must return, and the single critical message it must log.
    struct Case
    {
        const char *name;
        std::function<void()> body;
        int result;
        const char *logged; // the critical message, or null for none
    };
    // A return gives 0 and any throw gives 1; a std::exception logs its what() after a fixed
    // prefix, other types a generic line, and an empty std::function throws bad_function_call when
    // called, which counts as a std::exception.
    const Case cases[] = {
        {"returns", [] {}, 0, nullptr},
        {"std::exception", [] { throw std::runtime_error("disk is full"); }, 1, "std::exception: disk is full"},
        {"derived std::exception", [] { throw std::out_of_range("index 7"); }, 1, "std::exception: index 7"},
        {"int", [] { throw 42; }, 1, "Unexpected exception"},
        {"string", [] { throw QStringLiteral("text"); }, 1, "Unexpected exception"},
        {"empty body", std::function<void()>(), 1, "std::exception: bad_function_call"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture per case, so entries holds only that case's messages.
        LogCapture capture;
        EXPECT_EQ(ExecutionMonitor::execute(c.body), c.result);
        if (c.logged) {
            ASSERT_EQ(capture.entries().size(), 1);
            const LogCapture::Entry entry = capture.entries().first();
            EXPECT_EQ(entry.type, QtCriticalMsg);
            EXPECT_EQ(entry.category, QStringLiteral("default"));
            EXPECT_EQ(entry.message, QString::fromUtf8(c.logged));
        } else {
            EXPECT_TRUE(capture.entries().isEmpty());
        }
    }
}

TEST(ExecutionMonitorExecute, RunsInTheCallingThreadAndNests)
{
    LogCapture capture;
    const std::thread::id caller = std::this_thread::get_id();
    std::thread::id ranIn;
    int inner = -1;
    // The inner execute catches the throw and returns 1, so the outer body returns normally and
    // the outer result is 0.
    const int outer = ExecutionMonitor::execute([&] {
        ranIn = std::this_thread::get_id();
        inner = ExecutionMonitor::execute([] { throw std::logic_error("inner"); });
    });
    EXPECT_EQ(ranIn, caller);
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(outer, 0);
    EXPECT_TRUE(capture.contains(QtCriticalMsg, QStringLiteral("std::exception: inner")));

    // The thread's monitor survives a body that threw.
    bool ranAgain = false;
    // A later call in the same thread must still work and return 0.
    EXPECT_EQ(ExecutionMonitor::execute([&] { ranAgain = true; }), 0);
    EXPECT_TRUE(ranAgain);
}

TEST(ExecutionMonitorExecute, GivesTheThreadAnAlternateSignalStackForItsLife)
{
    std::atomic<bool> installedInside{false};
    std::atomic<bool> installedAfter{false};
    std::atomic<size_t> size{0};
    // Runs in a new thread so the result depends only on what execute installs there, not on
    // earlier tests in the main thread.
    std::thread([&] {
        stack_t before{};
        sigaltstack(nullptr, &before);
        ExecutionMonitor::execute([&] {
            stack_t inside{};
            sigaltstack(nullptr, &inside);
            installedInside = !(inside.ss_flags & SS_DISABLE);
            size = inside.ss_size;
        });
        stack_t after{};
        sigaltstack(nullptr, &after);
        // Checked again after execute returns: the alternate stack stays for the thread's life.
        installedAfter = !(after.ss_flags & SS_DISABLE);
    }).join();
    EXPECT_TRUE(installedInside);
    // The alternate stack must be at least 256 KiB.
    EXPECT_GE(size.load(), size_t(256 * 1024));
    EXPECT_TRUE(installedAfter);
}

TEST(ExecutionMonitorExecute, MonitoredThreadRunsItsEventLoop)
{
    MonitoredThread thread;
    EXPECT_EQ(thread.objectName(), QStringLiteral("MonitoredThread"));
    QObject worker;
    worker.moveToThread(&thread);
    thread.start();
    std::atomic<bool> ran{false};
    QThread *ranIn = nullptr;
    QThread *const testThread = QThread::currentThread();
    QMetaObject::invokeMethod(&worker, [&] {
        ranIn = QThread::currentThread();
        // Moves the worker back to the test thread before that thread quits, so the worker,
        // destroyed at the end of the test, belongs to the thread that destroys it.
        worker.moveToThread(testThread);
        ran = true;
    });
    // Processes events for up to 30 seconds until the queued call has run.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ran.load(); }, 30000));
    EXPECT_EQ(ranIn, &thread);
    thread.quit();
    EXPECT_TRUE(thread.wait(30000));
}

TEST(CoreCrashReporter, LogsTheReportUnquotedInTheCrashCategory)
{
    LogCapture capture;
    CoreCrashReporter::onCrashReport(QStringLiteral("first line\n\"quoted\"\nlast line"));
    ASSERT_EQ(capture.entries().size(), 1);
    const LogCapture::Entry entry = capture.entries().first();
    EXPECT_EQ(entry.type, QtCriticalMsg);
    EXPECT_EQ(entry.category, QStringLiteral("crash"));
    // Quotes and line breaks must pass through untouched, with critical type and the crash
    // category.
    EXPECT_EQ(entry.message, QStringLiteral("first line\n\"quoted\"\nlast line"));
}
