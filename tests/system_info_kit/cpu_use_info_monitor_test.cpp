#include "system_info_kit/cpu_use_info_monitor.h"
#include "system_info_kit/impl/cpu_use_info_worker.h"

#include "system_info_test_util.h"

#include <QtCore/QElapsedTimer>

#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>

using system_info_kit_impl::CpuUseInfoWorker;

namespace {

constexpr int kCpuSampleWaitMs = 30000;

void expectWithinBounds(const CpuUseInfo &info)
{
    EXPECT_GE(info.systemCpuPercent(), 0.0);
    EXPECT_LE(info.systemCpuPercent(), 100.0);
    EXPECT_GE(info.processCpuPercent(), 0.0);
    EXPECT_LE(info.processCpuPercent(), 100.0);
    EXPECT_GE(info.threadCpuPercent(), 0.0);
    EXPECT_LE(info.threadCpuPercent(), 100.0);
}

} // namespace

TEST(CpuUseInfoMonitor, SamplesRiseUnderLoadOfTheWatchedThread)
{
    std::unique_ptr<CpuUseInfoMonitor> monitor(CpuUseInfoMonitor::create(nullptr));
    EXPECT_TRUE(monitor->cpuUseInfo().isNull());
    QList<CpuUseInfo> samples;
    QObject::connect(monitor.get(), &CpuUseInfoMonitor::changed, [&] { samples.append(monitor->cpuUseInfo()); });

    // An idle period of the process first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return samples.size() >= 3; }, 3 * kCpuSampleWaitMs));
    const CpuUseInfo idle = samples.last();
    ASSERT_FALSE(idle.isNull());

    // Then the watched (first) thread keeps a processor busy over more than two sampling periods.
    samples.clear();
    QElapsedTimer busy;
    busy.start();
    volatile quint64 sink = 0;
    while (busy.elapsed() < 2500)
        sink = sink + 1;
    ASSERT_TRUE(QTest::qWaitFor([&] { return samples.size() >= 2; }, kCpuSampleWaitMs));

    CpuUseInfo loaded;
    for (const CpuUseInfo &sample : samples) {
        ASSERT_FALSE(sample.isNull());
        expectWithinBounds(sample);
        if (sample.processCpuPercent() > loaded.processCpuPercent())
            loaded = sample;
    }
    expectWithinBounds(idle);
    // One busy thread is at least 1/ncpu of the machine's time; allow for a
    // crowded machine, where the thread gets only a part of a processor. The process figure is a share of every processor that
    // /proc/stat counts, so ncpu is the number online, not the ones this
    // process may run on (taskset lowers idealThreadCount()).
    EXPECT_GT(loaded.processCpuPercent(), idle.processCpuPercent());
    EXPECT_GT(loaded.processCpuPercent(), 100.0 / double(sysconf(_SC_NPROCESSORS_ONLN)) / 8);
    EXPECT_GT(loaded.systemCpuPercent(), 0.0);
    EXPECT_GT(loaded.threadCpuPercent(), 25.0);
}

TEST(CpuUseInfoMonitor, SamplingThreadRunsOnlyWhileAMonitorListens)
{
    CpuUseInfoWorker *worker = CpuUseInfoWorker::instance();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !worker->isRunning(); }, kCpuSampleWaitMs));

    auto *first = CpuUseInfoMonitor::create(nullptr);
    auto *second = CpuUseInfoMonitor::create(nullptr);
    EXPECT_TRUE(worker->isRunning());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !second->cpuUseInfo().isNull(); }, kCpuSampleWaitMs));

    delete first;
    QTest::qWait(50);
    EXPECT_TRUE(worker->isRunning());

    delete second;
    EXPECT_TRUE(QTest::qWaitFor([&] { return !worker->isRunning(); }, kCpuSampleWaitMs));

    // And it starts again for the next monitor.
    std::unique_ptr<CpuUseInfoMonitor> third(CpuUseInfoMonitor::create(nullptr));
    EXPECT_TRUE(worker->isRunning());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !third->cpuUseInfo().isNull(); }, kCpuSampleWaitMs));
}
