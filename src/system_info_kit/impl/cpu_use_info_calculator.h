#pragma once

#include "system_info_kit/cpu_use_info.h"
#include "system_info_kit/impl/proc_file_reader.h"

namespace system_info_kit_impl {

// Turns successive readings of the CPU time counters into percentages over
// the period between them. Keeps the previous reading, all 0 before the first,
// so the first result covers the time since the counters began.
class CpuUseInfoCalculator
{
public:
    struct Reading
    {
        ProcFileReader::SystemCpuTimes system;
        ProcFileReader::CpuTimes process;
        ProcFileReader::CpuTimes thread;
    };

    // Percentages over the period since the previous reading, each within
    // 0..100 and 0 wherever its denominator is 0; the reading becomes the
    // previous one.
    CpuUseInfo update(const Reading &reading);

private:
    Reading m_previous;
};

} // namespace system_info_kit_impl
