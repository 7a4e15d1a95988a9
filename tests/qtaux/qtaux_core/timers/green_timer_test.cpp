#include "qtaux/qtaux_core/timers/green_timer.h"
#include "qtaux/qtaux_core/timers/green_timer_context.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtCore/QThread>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

// Timing windows are generous: the lower bounds follow from the tick rule,
// the upper ones leave room for a loaded machine.
constexpr qint64 kSlackMs = 600;

// Starts the timers one after another within one millisecond of the clock the
// context measures expiries in, so their expiries are equal.
void startInSameMillisecond(const std::vector<GreenTimer *> &timers, qint64 interval)
{
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const qint64 before = GreenTimerContext::currentTimeMs();
        for (GreenTimer *timer : timers)
            timer->start(interval);
        if (GreenTimerContext::currentTimeMs() == before)
            return;
    }
    FAIL() << "could not start the timers within one millisecond";
}


} // namespace

TEST(GreenTimer, RepeatingTimerFiresWithinHalfATickOfItsInterval)
{
    GreenTimer timer;
    QList<qint64> firedAt;
    QElapsedTimer clock;
    QObject::connect(&timer, &GreenTimer::timeout, [&] { firedAt.append(clock.elapsed()); });
    clock.start();
    timer.start(1000);

    ASSERT_TRUE(QTest::qWaitFor([&] { return firedAt.size() >= 2; }, 2 * (1000 + kSlackMs)));
    timer.stop();
    EXPECT_GE(firedAt[0], 975);
    EXPECT_LE(firedAt[0], 1025 + kSlackMs);
    // The next expiry counts from the tick that fired, not from the first expiry.
    EXPECT_GE(firedAt[1] - firedAt[0], 975);
    EXPECT_LE(firedAt[1] - firedAt[0], 1025 + kSlackMs);
}

TEST(GreenTimer, ShortIntervalFiresAtTheNextTick)
{
    for (qint64 interval : {qint64(0), qint64(10), qint64(25), qint64(-5)}) {
        SCOPED_TRACE(interval);
        GreenTimer timer;
        timer.setSingleShot(true);
        QSignalSpy spy(&timer, &GreenTimer::timeout);
        QElapsedTimer clock;
        clock.start();
        timer.start(interval);
        ASSERT_TRUE(spy.wait(GreenTimerContext::kTickIntervalMs + kSlackMs));
        EXPECT_LE(clock.elapsed(), GreenTimerContext::kTickIntervalMs + kSlackMs);
        QTest::qWait(150);
        EXPECT_EQ(spy.count(), 1);
    }
}

TEST(GreenTimer, TimersDueInOneTickFireEarliestExpiryFirstThenLatestStartFirst)
{
    GreenTimer first, second, third, early;
    QStringList order;
    for (auto [timer, name] : {std::pair{&first, "first"}, std::pair{&second, "second"},
                               std::pair{&third, "third"}, std::pair{&early, "early"}}) {
        timer->setSingleShot(true);
        QObject::connect(timer, &GreenTimer::timeout, [&order, name = QString::fromLatin1(name)] { order.append(name); });
    }
    startInSameMillisecond({&first, &second, &third}, 200);
    // Expires 100 ms before the three: fires first, whether in the same tick or an earlier one.
    early.start(100);

    ASSERT_TRUE(QTest::qWaitFor([&] { return order.size() >= 4; }, 200 + kSlackMs));
    QTest::qWait(100);
    EXPECT_EQ(order, (QStringList{"early", "third", "second", "first"}));
}

TEST(GreenTimer, RestartToALaterTimeCountsAsTheLatestStart)
{
    GreenTimer moved, other;
    QStringList order;
    moved.setSingleShot(true);
    other.setSingleShot(true);
    QObject::connect(&moved, &GreenTimer::timeout, [&] { order.append("moved"); });
    QObject::connect(&other, &GreenTimer::timeout, [&] { order.append("other"); });
    bool sameMillisecond = false;
    for (int attempt = 0; attempt < 1000 && !sameMillisecond; ++attempt) {
        const qint64 before = GreenTimerContext::currentTimeMs();
        moved.start(40);
        other.start(200);
        // Moves the expiry past the entry made by the first start.
        moved.start(200);
        sameMillisecond = GreenTimerContext::currentTimeMs() == before;
    }
    ASSERT_TRUE(sameMillisecond);

    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return order.size() >= 2; }, 200 + kSlackMs));
    EXPECT_GE(clock.elapsed(), 170);
    EXPECT_EQ(order, (QStringList{"moved", "other"}));
    EXPECT_EQ(GreenTimerContext::current()->timerCount(), 0);
}

TEST(GreenTimer, IsActiveInsideTheTimeoutSlot)
{
    for (bool singleShot : {true, false}) {
        SCOPED_TRACE(singleShot);
        GreenTimer timer;
        timer.setSingleShot(singleShot);
        int calls = 0;
        bool activeInSlot = !singleShot;
        QObject::connect(&timer, &GreenTimer::timeout, [&] {
            if (++calls == 1)
                activeInSlot = timer.isActive();
        });
        timer.start(30);
        EXPECT_TRUE(timer.isActive());
        ASSERT_TRUE(QTest::qWaitFor([&] { return calls >= 1; }, 30 + kSlackMs));
        EXPECT_EQ(activeInSlot, !singleShot);
        EXPECT_EQ(timer.isActive(), !singleShot);
        timer.stop();
        EXPECT_FALSE(timer.isActive());
    }
}

TEST(GreenTimer, RestartMovesTheExpiryAndFiresOncePerStart)
{
    GreenTimer timer;
    timer.setSingleShot(true);
    QSignalSpy spy(&timer, &GreenTimer::timeout);
    QElapsedTimer clock;
    clock.start();
    timer.start(300);
    QTest::qWait(150);
    const qint64 restartedAt = clock.elapsed();
    timer.start();
    EXPECT_EQ(GreenTimerContext::current()->timerCount(), 1);

    ASSERT_TRUE(spy.wait(300 + kSlackMs));
    EXPECT_GE(clock.elapsed() - restartedAt, 275);
    QTest::qWait(400);
    EXPECT_EQ(spy.count(), 1);
}

TEST(GreenTimer, StoppedTimerDoesNotFire)
{
    GreenTimer timer;
    QSignalSpy spy(&timer, &GreenTimer::timeout);
    timer.start(50);
    timer.stop();
    EXPECT_FALSE(timer.isActive());
    QTest::qWait(300);
    EXPECT_EQ(spy.count(), 0);

    // A running timer keeps its expiry when only the interval changes.
    timer.setSingleShot(true);
    timer.start(60);
    timer.setInterval(5000);
    EXPECT_TRUE(spy.wait(60 + kSlackMs));
}

TEST(GreenTimer, DestroyedTimerNeverFiresAndLeavesNoEntry)
{
    GreenTimerContext *context = GreenTimerContext::current();
    const int before = context->timerCount();
    int fired = 0;
    {
        GreenTimer timer;
        QObject::connect(&timer, &GreenTimer::timeout, [&] { ++fired; });
        timer.start(0);
        EXPECT_TRUE(context->contains(&timer));
        EXPECT_EQ(context->timerCount(), before + 1);
    }
    EXPECT_EQ(context->timerCount(), before);
    QTest::qWait(200);
    EXPECT_EQ(fired, 0);
}

// A slot of a timer earlier in the tick stops, restarts or deletes a timer
// due in the same tick: that one does not fire in this tick.
TEST(GreenTimer, TimerCancelledByAnEarlierSlotOfTheSameTickDoesNotFire)
{
    enum Action { Stop, Restart, Delete };
    for (Action action : {Stop, Restart, Delete}) {
        SCOPED_TRACE(int(action));
        GreenTimer *victim = new GreenTimer;
        QPointer<GreenTimer> victimGuard(victim);
        GreenTimer killer;
        victim->setSingleShot(true);
        killer.setSingleShot(true);
        QElapsedTimer clock;
        qint64 victimFiredAt = -1;
        QObject::connect(victim, &GreenTimer::timeout, [&] { victimFiredAt = clock.elapsed(); });
        qint64 restartedAt = -1;
        QObject::connect(&killer, &GreenTimer::timeout, [&] {
            switch (action) {
            case Stop: victimGuard->stop(); break;
            case Restart: restartedAt = clock.elapsed(); victimGuard->start(300); break;
            case Delete: delete victimGuard.data(); break;
            }
        });
        clock.start();
        // The later start fires first.
        startInSameMillisecond({victim, &killer}, 60);
        QSignalSpy killerSpy(&killer, &GreenTimer::timeout);
        ASSERT_TRUE(killerSpy.wait(60 + kSlackMs));

        if (action == Restart) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return victimFiredAt >= 0; }, 300 + kSlackMs));
            EXPECT_GE(victimFiredAt - restartedAt, 275);
        } else {
            QTest::qWait(200);
            EXPECT_EQ(victimFiredAt, -1);
        }
        delete victimGuard.data();
    }
}

TEST(GreenTimer, ContextOfAFinishedThreadIsFreedAndTimersOutliveIt)
{
    QThread thread;
    QPointer<GreenTimerContext> threadContext;
    std::unique_ptr<GreenTimer> leftover;
    bool firedInThread = false;
    thread.start();

    QObject worker;
    worker.moveToThread(&thread);
    auto *timer = new GreenTimer;
    timer->moveToThread(&thread);
    leftover.reset(new GreenTimer);
    leftover->moveToThread(&thread);
    QObject::connect(timer, &GreenTimer::timeout, timer, [&] {
        firedInThread = QThread::currentThread() == &thread;
        // Left active in the context when the thread ends.
        leftover->start(60000);
        delete timer;
    });
    QMetaObject::invokeMethod(&worker, [&] {
        threadContext = GreenTimerContext::current();
        timer->setSingleShot(true);
        timer->start(10);
    }, Qt::BlockingQueuedConnection);

    ASSERT_FALSE(threadContext.isNull());
    EXPECT_NE(threadContext.data(), GreenTimerContext::current());
    ASSERT_TRUE(QTest::qWaitFor([&] { return firedInThread; }, 10 + kSlackMs));

    thread.quit();
    ASSERT_TRUE(thread.wait(5000));
    EXPECT_TRUE(threadContext.isNull());
    // The timer no longer points at the freed context.
    EXPECT_FALSE(leftover->isActive());
    leftover.reset();

    // A restarted thread gets a fresh context.
    thread.start();
    QPointer<GreenTimerContext> second;
    QMetaObject::invokeMethod(&worker, [&] { second = GreenTimerContext::current(); },
                              Qt::BlockingQueuedConnection);
    EXPECT_FALSE(second.isNull());
    thread.quit();
    ASSERT_TRUE(thread.wait(5000));
    EXPECT_TRUE(second.isNull());
}

// A slot that throws (the application catches storage failures around event
// delivery) must not stop the thread's green timers: the timer due behind it
// in the same tick still fires, and timers started later run as before.
TEST(GreenTimer, ASlotThatThrowsLeavesTheOtherTimersRunning)
{
    GreenTimer behind;
    behind.setSingleShot(true);
    QSignalSpy behindSpy(&behind, &GreenTimer::timeout);
    GreenTimer thrower;
    thrower.setSingleShot(true);
    QObject::connect(&thrower, &GreenTimer::timeout, [] { throw std::runtime_error("storage failed"); });

    // Among timers due in one tick the most recently started fires first.
    behind.start(0);
    thrower.start(0);
    GreenTimerContext *context = GreenTimerContext::find();
    ASSERT_NE(context, nullptr);
    // Both are due; run the tick here, where the exception can be caught.
    QThread::msleep(3 * GreenTimerContext::kTickIntervalMs);
    bool thrown = false;
    try {
        QMetaObject::invokeMethod(context, "onTick", Qt::DirectConnection);
    } catch (const std::runtime_error &) {
        thrown = true;
    }
    ASSERT_TRUE(thrown);
    EXPECT_EQ(behindSpy.count(), 0);
    EXPECT_TRUE(behind.isActive());

    EXPECT_TRUE(QTest::qWaitFor([&] { return behindSpy.count() == 1; }, 30000));
    GreenTimer later;
    later.setSingleShot(true);
    QSignalSpy laterSpy(&later, &GreenTimer::timeout);
    later.start(10);
    EXPECT_TRUE(QTest::qWaitFor([&] { return laterSpy.count() == 1; }, 30000));
}
