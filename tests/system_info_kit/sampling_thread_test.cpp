#include "system_info_kit/impl/sampling_thread.h"

#include "log_capture.h"
#include "system_info_test_util.h"

#include <gtest/gtest.h>

#include <atomic>

using system_info_kit_impl::SamplingThread;

namespace {

// A sampler driven by the test: listens while listening is set; a stubborn one
// never returns from its sample.
class TestSampler final : public SamplingThread
{
public:
    explicit TestSampler(bool stubborn) : m_stubborn(stubborn) {}
    ~TestSampler() override { stopThread(); }

    std::atomic<bool> listening{true};
    std::atomic<int> samples{0};
    int noListenerCalls = 0;

protected:
    bool hasListeners() const override { return listening; }
    void sample() override
    {
        ++samples;
        while (m_stubborn)
            QThread::msleep(20);
    }
    void onNoListeners() override { ++noListenerCalls; }
    // The stubborn sampler runs its body bare: termination unwinds the thread
    // through whatever runs it, and what is tested here is only the stop.
    void run() override
    {
        if (!m_stubborn) {
            SamplingThread::run();
            return;
        }
        sample();
    }

private:
    const bool m_stubborn;
};

} // namespace

TEST(SamplingThread, StopsCooperativelyBetweenSamples)
{
    TestSampler sampler(false);
    sampler.reevaluate();
    ASSERT_TRUE(sampler.isRunning());
    EXPECT_EQ(sampler.priority(), QThread::LowestPriority);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sampler.samples > 0; }, 30000));

    LogCapture log;
    sampler.listening = false;
    sampler.reevaluate();
    EXPECT_TRUE(sampler.isFinished());
    EXPECT_EQ(sampler.noListenerCalls, 1);
    EXPECT_FALSE(log.contains(QStringLiteral("Terminating")));

    // Restarts for a new listener.
    const int before = sampler.samples;
    sampler.listening = true;
    sampler.reevaluate();
    EXPECT_TRUE(QTest::qWaitFor([&] { return sampler.samples > before; }, 30000));
}

TEST(SamplingThread, SampleThatIgnoresTheStopRequestIsTerminated)
{
    TestSampler sampler(true);
    sampler.reevaluate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sampler.samples > 0; }, 30000));

    LogCapture log;
    sampler.listening = false;
    sampler.reevaluate();
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Can't normally exit thread. Terminating...")));
    EXPECT_TRUE(sampler.wait(5000));
    EXPECT_TRUE(sampler.isFinished());
}
