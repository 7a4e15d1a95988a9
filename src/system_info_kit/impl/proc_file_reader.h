#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QtGlobal>

namespace system_info_kit_impl {

// The CPU and memory figures of a Linux machine, read from /proc. CPU times are
// in clock ticks (the same unit in every file, so their ratios need no
// conversion). Every reader returns false when its file cannot be read or
// parsed and leaves its output untouched then.
class ProcFileReader
{
public:
    // Times of all processors since boot. kernel includes idle, as idle is time
    // the kernel accounts to no process; idle includes waiting for I/O.
    struct SystemCpuTimes
    {
        quint64 idle = 0;
        quint64 kernel = 0;
        quint64 user = 0;
    };

    // Times of one process or thread since it started.
    struct CpuTimes
    {
        quint64 kernel = 0;
        quint64 user = 0;
    };

    struct PhysicalMemory
    {
        quint64 totalBytes = 0;
        quint64 availableBytes = 0;
    };

    ProcFileReader() = delete;

    // /proc/stat
    [[nodiscard]] static bool readSystemCpuTimes(SystemCpuTimes *times);
    // /proc/self/stat
    [[nodiscard]] static bool readProcessCpuTimes(CpuTimes *times);
    // /proc/self/task/<threadId>/stat
    [[nodiscard]] static bool readThreadCpuTimes(qint64 threadId, CpuTimes *times);
    // The lowest thread id in /proc/self/task (the process's first thread), -1 when unreadable.
    static qint64 firstThreadId();
    // /proc/meminfo
    [[nodiscard]] static bool readPhysicalMemory(PhysicalMemory *memory);
    // /proc/self/statm
    [[nodiscard]] static bool readProcessResidentBytes(quint64 *bytes);

    // The parsers of the readers above, over the whole text of the file.
    [[nodiscard]] static bool parseSystemCpuTimes(const QByteArray &procStat, SystemCpuTimes *times);
    [[nodiscard]] static bool parseTaskCpuTimes(const QByteArray &taskStat, CpuTimes *times);
    [[nodiscard]] static bool parseMemInfo(const QByteArray &memInfo, PhysicalMemory *memory);
    [[nodiscard]] static bool parseResidentPages(const QByteArray &statm, quint64 *pages);
};

} // namespace system_info_kit_impl
