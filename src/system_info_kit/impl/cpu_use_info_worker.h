#pragma once

#include "system_info_kit/cpu_use_info.h"
#include "system_info_kit/impl/cpu_use_info_calculator.h"
#include "system_info_kit/impl/sampling_thread.h"

namespace system_info_kit_impl {

// The process's one CPU sampling thread: every second the CPU use of the
// system, of the process and of the process's first thread.
class CpuUseInfoWorker final : public SamplingThread
{
    Q_OBJECT

public:
    // Made on first use, without parent or object name; stopped and destroyed at process exit.
    static CpuUseInfoWorker *instance();

    // Reads the counters and turns them into percentages over the period since
    // the previous call; null when a counter cannot be read. The sampling
    // thread alone calls it while it runs.
    CpuUseInfo takeSample();

signals:
    void cpuUseInfoChanged(const CpuUseInfo &cpuUseInfo);

protected:
    bool hasListeners() const override;
    void sample() override;

private:
    CpuUseInfoWorker();
    ~CpuUseInfoWorker() override;

    // Found by the first sample; -1 when the process's threads could not be listed.
    qint64 m_watchedThreadId = -1;
    bool m_watchedThreadLookedUp = false;
    CpuUseInfoCalculator m_calculator;
};

} // namespace system_info_kit_impl
