/*
 * Computes CPU percentages from the differences between two readings of cumulative counters: the
 * system's busy share, the process's share of all system time and the thread's share of process
 * time.
 */
#include "system_info_kit/impl/cpu_use_info_calculator.h"

#include <algorithm>

namespace system_info_kit_impl {

namespace {

// A counter that went backwards (a different thread, a wrapped counter) counts as no time.
double delta(quint64 current, quint64 previous)
{
    return current > previous ? double(current - previous) : 0.0;
}

double percentOf(double part, double whole)
{
    if (part <= 0 || whole <= 0)
        return 0;
    return std::clamp(part / whole * 100.0, 0.0, 100.0);
}

} // namespace

CpuUseInfo CpuUseInfoCalculator::update(const Reading &reading)
{
    const double systemTotal = delta(reading.system.kernel, m_previous.system.kernel)
                             + delta(reading.system.user, m_previous.system.user);
    const double systemIdle = delta(reading.system.idle, m_previous.system.idle);
    const double processTotal = delta(reading.process.kernel, m_previous.process.kernel)
                              + delta(reading.process.user, m_previous.process.user);
    const double threadTotal = delta(reading.thread.kernel, m_previous.thread.kernel)
                             + delta(reading.thread.user, m_previous.thread.user);
    m_previous = reading;

    // System kernel time includes idle time, so kernel plus user is all time: a kernel delta of
    // 300 (idle 200) and a user delta of 100 give 1 - 200/400 = 50%.
    const double systemPercent = systemTotal > 0 ? std::clamp((1.0 - systemIdle / systemTotal) * 100.0, 0.0, 100.0) : 0.0;
    // The thread's share is taken of the process, not the system: process 40 of a system total of
    // 400 and thread 10 give 10% and 25%.
    return CpuUseInfo(systemPercent, percentOf(processTotal, systemTotal), percentOf(threadTotal, processTotal));
}

} // namespace system_info_kit_impl
