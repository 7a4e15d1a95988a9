/*
 * Runs Qt timers, socket notifiers, posted events, deferred deletion and a thread move on threads
 * whose event loop uses EpollEventDispatcher, checking timer order, that a timer stopped or a
 * notifier deleted earlier in the same turn stays silent, and cross-thread wake-ups.
 * runOnEpollThread sets the dispatcher before the thread starts and runs each scene from the
 * started signal; the scene must quit its own thread. SocketPair supplies connected Unix stream
 * sockets whose ends can be closed early to produce end-of-stream. The last test uses
 * DescriptorExhaustion and LogCapture to start a thread with no descriptors left and watch the
 * dispatcher recover.
 */
#include "qtaux/qtaux_core/event_dispatcher/epoll_event_dispatcher.h"

#include "descriptor_exhaustion.h"
#include "log_capture.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QSocketNotifier>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>

#include <sys/socket.h>
#include <unistd.h>

namespace epoll_event_dispatcher_test {

// Runs body in a new thread whose event loop runs on the epoll dispatcher;
// body starts the scene and calls QThread::currentThread()->quit() when done.
// Returns false when the thread does not finish within the time-out.
bool runOnEpollThread(const std::function<void()> &body, int timeoutMs = 20000)
{
    QThread thread;
    // The dispatcher can only be set before start(); the thread takes ownership of it.
    thread.setEventDispatcher(new EpollEventDispatcher);
    QObject::connect(&thread, &QThread::started, [&body] {
        // Confirms the loop really runs on the epoll dispatcher before the scene starts.
        EXPECT_NE(dynamic_cast<EpollEventDispatcher *>(QAbstractEventDispatcher::instance()), nullptr);
        body();
    });
    thread.start();
    const bool finished = thread.wait(timeoutMs);
    // On time-out the thread is quit and waited for without limit, since destroying a running
    // QThread ends the process; the false return then fails the test.
    if (!finished) {
        thread.quit();
        thread.wait();
    }
    return finished;
}

// Two connected AF_UNIX stream sockets; closeFd marks a closed end as -1, so a second close, or
// the destructor, skips it.
class SocketPair
{
public:
    SocketPair() { EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, m_fds), 0); }
    ~SocketPair()
    {
        closeFd(0);
        closeFd(1);
    }
    int fd(int i) const { return m_fds[i]; }
    void closeFd(int i)
    {
        if (m_fds[i] >= 0) {
            ::close(m_fds[i]);
            m_fds[i] = -1;
        }
    }

private:
    int m_fds[2] = {-1, -1};
};

void quitCurrentThread()
{
    QThread::currentThread()->quit();
}

// Single shots are started in the order 60, 10, 0 ms and must fire by due time; the 5 ms repeating
// timer counts to 5 then stops, and the 300 ms shot ends the scene after all of these.
TEST(EpollEventDispatcherTest, TimersFireInOrderRepeatAndStop)
{
    QList<QString> fired;
    int repeats = 0;
    qint64 elapsedForLong = 0;
    ASSERT_TRUE(runOnEpollThread([&] {
        // Objects live on the heap and are freed in the last handler, because the body returns
        // before the loop runs; deleting context also deletes repeating, its child.
        auto *context = new QObject;
        auto *elapsed = new QElapsedTimer;
        elapsed->start();
        QTimer::singleShot(60, context, [&] { fired.append("60"); });
        QTimer::singleShot(10, context, [&] { fired.append("10"); });
        QTimer::singleShot(0, context, [&] { fired.append("0"); });
        auto *repeating = new QTimer(context);
        repeating->setInterval(5);
        QObject::connect(repeating, &QTimer::timeout, context, [&, repeating] {
            if (++repeats == 5) {
                repeating->stop();
            }
        });
        repeating->start();
        QTimer::singleShot(300, context, [&, elapsed, context] {
            elapsedForLong = elapsed->elapsed();
            delete elapsed;
            delete context;
            quitCurrentThread();
        });
    }));
    EXPECT_EQ(fired, (QList<QString>{"0", "10", "60"}));
    EXPECT_EQ(repeats, 5);
    EXPECT_GE(elapsedForLong, 300);
}

// Both timers run 20 ms with killer started first; if both are due in one turn, killer's stop must
// keep victim from firing. remainingTime is non-negative while victim is active and -1 once
// stopped.
TEST(EpollEventDispatcherTest, TimerKilledByAnotherHandlerInTheSameTurnDoesNotFire)
{
    bool secondFired = false;
    int remainingBefore = -2;
    int remainingAfter = -2;
    ASSERT_TRUE(runOnEpollThread([&] {
        auto *context = new QObject;
        auto *victim = new QTimer(context);
        victim->setSingleShot(true);
        QObject::connect(victim, &QTimer::timeout, context, [&] { secondFired = true; });
        auto *killer = new QTimer(context);
        killer->setSingleShot(true);
        QObject::connect(killer, &QTimer::timeout, context, [&, victim] {
            remainingBefore = victim->remainingTime();
            victim->stop();
            remainingAfter = victim->remainingTime();
        });
        killer->start(20);
        victim->start(20);
        QTimer::singleShot(150, context, [context] {
            delete context;
            quitCurrentThread();
        });
    }));
    EXPECT_FALSE(secondFired);
    EXPECT_GE(remainingBefore, 0);
    EXPECT_EQ(remainingAfter, -1);
}

TEST(EpollEventDispatcherTest, NestedLoopInATimerHandlerDoesNotReenterThatTimer)
{
    int outerCalls = 0;
    int innerTicks = 0;
    ASSERT_TRUE(runOnEpollThread([&] {
        auto *context = new QObject;
        auto *outer = new QTimer(context);
        // Interval 0 makes outer due at once; it stops itself before running a nested loop, so a
        // second call could only come from the dispatcher firing it again from inside that loop.
        outer->setInterval(0);
        QObject::connect(outer, &QTimer::timeout, context, [&, outer] {
            ++outerCalls;
            outer->stop();
            QEventLoop loop;
            QTimer inner;
            inner.setInterval(2);
            // The loop ends after three 2 ms ticks; loop and inner live on the handler's stack
            // only while it runs.
            QObject::connect(&inner, &QTimer::timeout, &loop, [&] {
                if (++innerTicks == 3) {
                    loop.quit();
                }
            });
            inner.start();
            loop.exec();
        });
        outer->start();
        QTimer::singleShot(100, context, [context] {
            delete context;
            quitCurrentThread();
        });
    }));
    EXPECT_EQ(outerCalls, 1);
    EXPECT_EQ(innerTicks, 3);
}

TEST(EpollEventDispatcherTest, SocketNotifiersReportReadWriteAndHangUp)
{
    // Made outside the thread so both ends outlive the scene.
    SocketPair pair;
    QByteArray received;
    int writeActivations = 0;
    bool sawEndOfStream = false;
    ASSERT_TRUE(runOnEpollThread([&] {
        // Neither notifier has a parent: the writer is deleted 30 ms after writing, the reader at
        // end-of-stream.
        auto *reader = new QSocketNotifier(pair.fd(0), QSocketNotifier::Read);
        auto *writer = new QSocketNotifier(pair.fd(1), QSocketNotifier::Write);
        QObject::connect(writer, &QSocketNotifier::activated, [&, writer] {
            ++writeActivations;
            ::write(pair.fd(1), "ping", 4);
            // Disabled at once: a level-triggered write notifier would fire on every turn.
            writer->setEnabled(false);
            // Closing fd 1 once the writer is gone makes read on fd 0 return 0, the end-of-stream
            // that ends the scene.
            QTimer::singleShot(30, writer, [&, writer] {
                delete writer;
                pair.closeFd(1);
            });
        });
        QObject::connect(reader, &QSocketNotifier::activated, [&, reader] {
            char buffer[64];
            const ssize_t n = ::read(pair.fd(0), buffer, sizeof(buffer));
            if (n > 0) {
                received.append(buffer, n);
            } else {
                sawEndOfStream = true;
                delete reader;
                quitCurrentThread();
            }
        });
    }));
    EXPECT_EQ(received, QByteArray("ping"));
    EXPECT_EQ(writeActivations, 1);
    EXPECT_TRUE(sawEndOfStream);
}

// A handler that deletes the notifier of another ready descriptor of the same
// turn: that notifier must not be activated afterwards.
TEST(EpollEventDispatcherTest, NotifierDeletedByAnEarlierHandlerIsNotActivated)
{
    SocketPair first;
    SocketPair second;
    int activations = 0;
    ASSERT_TRUE(runOnEpollThread([&] {
        ::write(first.fd(1), "x", 1);
        ::write(second.fd(1), "x", 1);
        auto *a = new QSocketNotifier(first.fd(0), QSocketNotifier::Read);
        auto *b = new QSocketNotifier(second.fd(0), QSocketNotifier::Read);
        // Whichever notifier fires first deletes both; the 50 ms shot gives a wrong second
        // activation time to show before the loop quits.
        auto deleteBoth = [&, a, b] {
            ++activations;
            delete a;
            delete b;
            QTimer::singleShot(50, [] { quitCurrentThread(); });
        };
        QObject::connect(a, &QSocketNotifier::activated, deleteBoth);
        QObject::connect(b, &QSocketNotifier::activated, deleteBoth);
    }));
    EXPECT_EQ(activations, 1);
}

TEST(EpollEventDispatcherTest, PostedEventsAndCrossThreadCallsWakeTheLoop)
{
    std::atomic<int> delivered{0};
    QObject *receiver = nullptr;
    QThread thread;
    thread.setEventDispatcher(new EpollEventDispatcher);
    std::atomic<bool> ready{false};
    QObject::connect(&thread, &QThread::started, [&] {
        // receiver lives in the epoll thread and is deleted there when the thread finishes.
        receiver = new QObject;
        QObject::connect(QThread::currentThread(), &QThread::finished, receiver, &QObject::deleteLater);
        ready = true;
    });
    thread.start();
    // receiver is written before ready is set, so the main thread sees it once ready is true.
    while (!ready) {
        QThread::msleep(1);
    }
    // The loop sleeps without timers; each call must wake it.
    for (int i = 0; i < 200; ++i) {
        // Queued calls from the main thread post events to the idle loop; all 200 must arrive
        // within 10 s.
        QMetaObject::invokeMethod(receiver, [&] { ++delivered; }, Qt::QueuedConnection);
    }
    QElapsedTimer elapsed;
    elapsed.start();
    while (delivered < 200 && elapsed.elapsed() < 10000) {
        QThread::msleep(1);
    }
    EXPECT_EQ(delivered.load(), 200);
    // Blocking calls from here measure the wake-up path one at a time.
    for (int i = 0; i < 50; ++i) {
        // A blocking call returns only after its lambda has run in the epoll thread, so 250 holds
        // right after the loop with no waiting.
        QMetaObject::invokeMethod(receiver, [&] { ++delivered; }, Qt::BlockingQueuedConnection);
    }
    EXPECT_EQ(delivered.load(), 250);
    thread.quit();
    EXPECT_TRUE(thread.wait(10000));
}

TEST(EpollEventDispatcherTest, DeferredDeletionAndQuitFromAnotherThread)
{
    std::atomic<bool> destroyed{false};
    QThread thread;
    thread.setEventDispatcher(new EpollEventDispatcher);
    QObject::connect(&thread, &QThread::started, [&] {
        // Made and queued for deletion from the started handler; the flag is set from destroyed
        // once the loop handles the deferred delete.
        auto *object = new QObject;
        QObject::connect(object, &QObject::destroyed, [&] { destroyed = true; });
        object->deleteLater();
    });
    thread.start();
    QElapsedTimer elapsed;
    elapsed.start();
    while (!destroyed && elapsed.elapsed() < 10000) {
        QThread::msleep(1);
    }
    EXPECT_TRUE(destroyed);
    // Quit from the main thread must wake the idle loop for wait to return.
    thread.quit();
    EXPECT_TRUE(thread.wait(10000));
}

TEST(EpollEventDispatcherTest, ObjectWithTimerMovesBetweenThreads)
{
    int ticks = 0;
    QThread target;
    target.setEventDispatcher(new EpollEventDispatcher);
    // target gets its own epoll dispatcher and is running before the timer moves to it.
    target.start();
    ASSERT_TRUE(runOnEpollThread([&] {
        // Started on the thread of runOnEpollThread, then moved while active to target, where it
        // must keep ticking.
        auto *timer = new QTimer;
        timer->setInterval(5);
        // A direct connection runs the handler in the thread emitting timeout, which is target
        // after the move; the third tick stops the timer and queues its deletion there.
        QObject::connect(timer, &QTimer::timeout, timer, [&, timer] {
            if (++ticks == 3) {
                timer->stop();
                timer->deleteLater();
            }
        }, Qt::DirectConnection);
        timer->start();
        timer->moveToThread(&target);
        // The scene quits after 200 ms; ticks is read only after target.wait.
        QTimer::singleShot(200, [] { quitCurrentThread(); });
    }));
    target.quit();
    EXPECT_TRUE(target.wait(10000));
    EXPECT_EQ(ticks, 3);
}

// A thread started when the process has no descriptor left still runs: its
// dispatcher polls its sockets and wakes on its own for posted events, and
// waits on epoll again once descriptors are free. One warning, one line back.
TEST(EpollEventDispatcherTest, ThreadStartedWithoutDescriptorsRunsAndRecovers)
{
    if (!DescriptorExhaustion::isPossible()) {
        GTEST_SKIP() << "the sanitizer runtime needs descriptors of its own";
    }
    // Socket pair and log capture are made before descriptors run out; only the dispatcher's own
    // descriptors should be missing.
    SocketPair pair;
    LogCapture log;
    std::atomic<int> calls{0};
    std::atomic<int> ticks{0};
    QByteArray received;
    // receivedSize mirrors received's size in an atomic so the main thread can poll it; received
    // itself is compared only after thread.wait.
    std::atomic<int> receivedSize{0};
    QObject *receiver = nullptr;
    std::atomic<bool> ready{false};
    QThread thread;
    {
        // The scope bounds the exhaustion: the dispatcher is made and the thread started with no
        // descriptors left, and the destructor frees them and restores the limit before the second
        // half.
        DescriptorExhaustion exhaustion;
        thread.setEventDispatcher(new EpollEventDispatcher);
        QObject::connect(&thread, &QThread::started, [&] {
            receiver = new QObject;
            QObject::connect(QThread::currentThread(), &QThread::finished, receiver, &QObject::deleteLater);
            auto *reader = new QSocketNotifier(pair.fd(0), QSocketNotifier::Read, receiver);
            QObject::connect(reader, &QSocketNotifier::activated, receiver, [&] {
                char buffer[64];
                const ssize_t n = ::read(pair.fd(0), buffer, sizeof(buffer));
                if (n > 0) {
                    received.append(buffer, n);
                    receivedSize = int(received.size());
                }
            });
            auto *timer = new QTimer(receiver);
            QObject::connect(timer, &QTimer::timeout, receiver, [&] { ++ticks; });
            // Three ticks of this 20 ms timer show timers still run without epoll.
            timer->start(20);
            ready = true;
        });
        thread.start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return ready.load(); }, 30000));

        // A posted call, a socket write and the timer must each be handled although the dispatcher
        // has no epoll or eventfd descriptor.
        QMetaObject::invokeMethod(receiver, [&] { ++calls; }, Qt::QueuedConnection);
        ASSERT_EQ(::write(pair.fd(1), "one", 3), 3);
        EXPECT_TRUE(QTest::qWaitFor([&] { return calls == 1 && receivedSize == 3 && ticks >= 3; }, 30000))
            << calls << " calls, " << receivedSize << " bytes, " << ticks << " ticks";
        // Exactly one warning, however many turns ran without descriptors.
        EXPECT_EQ(log.count("EpollEventDispatcher: cannot create its epoll or eventfd descriptor"), 1)
            << log.messages().join('\n').toStdString();
    }

    // Descriptors are free again: the next turn makes them.
    QMetaObject::invokeMethod(receiver, [&] { ++calls; }, Qt::QueuedConnection);
    EXPECT_TRUE(QTest::qWaitFor([&] { return log.contains("its descriptors are made"); }, 30000))
        << log.messages().join('\n').toStdString();
    // Calls and data after the switch back: three calls and six bytes in all, with no second
    // failure warning.
    QMetaObject::invokeMethod(receiver, [&] { ++calls; }, Qt::QueuedConnection);
    ASSERT_EQ(::write(pair.fd(1), "two", 3), 3);
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls == 3 && receivedSize == 6; }, 30000))
        << calls << " calls, " << receivedSize << " bytes";
    EXPECT_EQ(log.count("EpollEventDispatcher: cannot create"), 1);
    thread.quit();
    EXPECT_TRUE(thread.wait(10000));
    EXPECT_EQ(received, QByteArray("onetwo"));
}

} // namespace epoll_event_dispatcher_test
