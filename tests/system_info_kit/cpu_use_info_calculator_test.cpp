/*
 * Checks the CPU use calculator against hand-made counter readings built by the reading helper. It
 * covers the percentages for a first reading and for the differences between successive readings,
 * cases with zero or backwards differences, and the null value's text form. Each table case starts
 * a fresh calculator, so only its own base reading counts.
 */
#include "system_info_kit/impl/cpu_use_info_calculator.h"

#include <gtest/gtest.h>

using system_info_kit_impl::CpuUseInfoCalculator;

namespace {

CpuUseInfoCalculator::Reading reading(quint64 idle, quint64 kernel, quint64 user, quint64 processKernel,
                                      quint64 processUser, quint64 threadKernel, quint64 threadUser)
{
    CpuUseInfoCalculator::Reading r;
    r.system = {idle, kernel, user};
    r.process = {processKernel, processUser};
    r.thread = {threadKernel, threadUser};
    return r;
}

} // namespace

TEST(CpuUseInfoCalculator, PercentagesOverTheLastPeriod)
{
    CpuUseInfoCalculator calculator;
    // The first reading covers the time since the counters began.
    CpuUseInfo first = calculator.update(reading(600, 800, 200, 50, 150, 10, 90));
    EXPECT_FALSE(first.isNull());
    // Kernel plus user is 1000 ticks with 600 idle, so 400 busy gives 40. The process's 50+150 of
    // 1000 gives 20. The thread's 10+90 is measured against the process's 200, giving 50.
    EXPECT_DOUBLE_EQ(first.systemCpuPercent(), 40.0);
    EXPECT_DOUBLE_EQ(first.processCpuPercent(), 20.0);
    EXPECT_DOUBLE_EQ(first.threadCpuPercent(), 50.0);

    // Then only the differences count: 100 ticks, 25 idle, 30 of them the process's, 30 the thread's.
    CpuUseInfo second = calculator.update(reading(625, 850, 250, 60, 170, 20, 110));
    EXPECT_DOUBLE_EQ(second.systemCpuPercent(), 75.0);
    EXPECT_DOUBLE_EQ(second.processCpuPercent(), 30.0);
    // The thread used all 30 of the process's ticks, hence 100.
    EXPECT_DOUBLE_EQ(second.threadCpuPercent(), 100.0);
}

TEST(CpuUseInfoCalculator, ZeroDenominatorsAndOddCountersGiveBoundedPercentages)
{
    struct Case
    {
        const char *name;
        CpuUseInfoCalculator::Reading next;
        double system, process, thread;
    };
    const CpuUseInfoCalculator::Reading base = reading(100, 200, 100, 10, 10, 5, 5);
    // Against base, the thread-ahead case moves the system 100 ticks with 50 idle (50) and the
    // process 1 tick (1). The thread moves 4 ticks, which against the process's single tick is
    // capped at 100. In the process-only case the thread's 2 of 20 process ticks give 10.
    const Case cases[] = {
        {"nothing moved", base, 0, 0, 0},
        {"the process used no time", reading(150, 300, 100, 10, 10, 5, 5), 50, 0, 0},
        {"process time but no system time", reading(100, 200, 100, 20, 20, 6, 6), 0, 0, 10},
        {"thread ahead of the process read", reading(150, 300, 100, 11, 10, 7, 7), 50, 1, 100},
        {"counters went backwards", reading(0, 0, 0, 0, 0, 0, 0), 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CpuUseInfoCalculator calculator;
        // The first update only sets the base, and its result is dropped.
        calculator.update(base);
        const CpuUseInfo info = calculator.update(c.next);
        EXPECT_FALSE(info.isNull());
        EXPECT_DOUBLE_EQ(info.systemCpuPercent(), c.system);
        EXPECT_DOUBLE_EQ(info.processCpuPercent(), c.process);
        EXPECT_DOUBLE_EQ(info.threadCpuPercent(), c.thread);
    }
}

TEST(CpuUseInfo, NullValueAndText)
{
    EXPECT_TRUE(CpuUseInfo().isNull());
    EXPECT_EQ(CpuUseInfo().toString(), QStringLiteral("CpuUseInfo[Null]"));
    EXPECT_EQ(CpuUseInfo(12.5, 3, 100).toString(),
              QStringLiteral("CpuUseInfo[m_systemCpuPercent=12.5, m_processCpuPercent=3, m_threadCpuPercent=100]"));
}
