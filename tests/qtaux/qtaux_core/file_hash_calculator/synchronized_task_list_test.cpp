/*
 * Tests the pieces under the calculators. SynchronizedTaskList hands out tasks round-robin through
 * next(), and remove() changes what the cursor points at. Adding a duplicate is refused, and tasks
 * still held are freed with the list. WorkerThread runs its thread body through a static runner
 * that a test can install.
 */
#include "qtaux/qtaux_core/file_hash_calculator/impl/file_hash_calculator_task.h"
#include "qtaux/qtaux_core/file_hash_calculator/impl/synchronized_task_list.h"
#include "qtaux/qtaux_core/file_hash_calculator/impl/worker_thread.h"

#include "log_capture.h"

#include <QtCore/QThread>

#include <gtest/gtest.h>

using namespace qtaux_core_file_hash_calculator_impl;

namespace {

FileHashCalculatorTask *newTask()
{
    // An empty path with the range 0..-1: the task is used only as a pointer and never run.
    return new FileHashCalculatorTask(QCryptographicHash::Sha1, QString(), 0, -1);
}

} // namespace

TEST(SynchronizedTaskList, RoundRobinWithACursorThatRemovalDoesNotMove)
{
    SynchronizedTaskList list;
    // An empty list answers nullptr.
    EXPECT_EQ(list.next(), nullptr);

    FileHashCalculatorTask *a = newTask();
    FileHashCalculatorTask *b = newTask();
    FileHashCalculatorTask *c = newTask();
    list.add(a);
    list.add(b);
    list.add(c);
    EXPECT_EQ(list.next(), a);
    EXPECT_EQ(list.next(), b);
    EXPECT_EQ(list.next(), c);
    EXPECT_EQ(list.next(), a);

    // Cursor at 1 (b); removing a shifts c under the cursor.
    list.remove(a);
    // After remove() the task belongs to the caller again, so the test deletes it itself.
    delete a;
    EXPECT_EQ(list.next(), c);
    // The cursor ran past the end: one empty answer, then from the start.
    list.remove(c);
    delete c;
    // b stays in the list and is freed with it when the test ends.
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(list.next(), b);
    EXPECT_EQ(list.next(), b);
}

TEST(SynchronizedTaskList, DuplicateIsRefusedAndRemainingTasksAreFreed)
{
    LogCapture log;
    auto list = std::make_unique<SynchronizedTaskList>();
    FileHashCalculatorTask *task = newTask();
    EXPECT_TRUE(list->add(task));
    // The second add of the same pointer returns false, logs a critical line and leaves the count
    // at 1.
    EXPECT_FALSE(list->add(task));
    EXPECT_EQ(list->count(), 1);
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Already contains this task")));
    // Destroying the list deletes the task it still holds, which logs "Deleted".
    list.reset();
    EXPECT_TRUE(log.contains(QtDebugMsg, QStringLiteral("Deleted")));
}

TEST(WorkerThread, RunsItsLoopThroughTheInstalledRunner)
{
    QThread *runnerThread = nullptr;
    // The runner records the thread that calls it and then runs body; the event-loop check below
    // shows that body contains the thread's loop.
    WorkerThread::setBodyRunner([&](const std::function<void()> &body) {
        runnerThread = QThread::currentThread();
        body();
        return 0;
    });
    WorkerThread thread;
    thread.start();
    QObject probe;
    probe.moveToThread(&thread);
    bool ranInLoop = false;
    // BlockingQueuedConnection returns only after the lambda has run in the worker's event loop,
    // which proves body() started that loop.
    QMetaObject::invokeMethod(&probe, [&] { ranInLoop = true; }, Qt::BlockingQueuedConnection);
    thread.quit();
    ASSERT_TRUE(thread.wait(5000));
    // Clears the static runner so later threads use the default path.
    WorkerThread::setBodyRunner({});

    EXPECT_TRUE(ranInLoop);
    EXPECT_EQ(runnerThread, &thread);
    EXPECT_EQ(thread.objectName(), QStringLiteral("MonitoredThread"));
}
