/*
 * Reads Linux /proc files for CPU times, memory and thread ids; each read method loads one file
 * and hands its text to a parse method, and if either step fails it returns false with the output
 * untouched.
 */
#include "system_info_kit/impl/proc_file_reader.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QList>
#include <QtCore/QStringList>

#include <algorithm>
#include <limits>

#include <unistd.h>

namespace system_info_kit_impl {

namespace {

bool readProcFile(const QString &path, QByteArray *text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // /proc files report size 0: read to the end.
    *text = file.readAll();
    // Empty text counts as a failure, so a parser never sees an empty file.
    return !text->isEmpty();
}

// Whitespace-separated unsigned numbers; false if one of them is not a number.
bool parseNumbers(const QByteArray &text, QList<quint64> *numbers)
{
    // simplified() turns each run of whitespace into one blank and trims the ends, so split yields
    // one field per number; empty text yields none and succeeds. Numbers are appended to whatever
    // the list already holds.
    for (const QByteArray &field : text.simplified().split(' ')) {
        if (field.isEmpty())
            continue;
        bool ok = false;
        const quint64 value = field.toULongLong(&ok);
        if (!ok)
            return false;
        numbers->append(value);
    }
    return true;
}

QByteArray firstLine(const QByteArray &text)
{
    const qsizetype end = text.indexOf('\n');
    // Without a newline, the whole text is the first line.
    return end < 0 ? text : text.left(end);
}

} // namespace

bool ProcFileReader::parseSystemCpuTimes(const QByteArray &procStat, SystemCpuTimes *times)
{
    // "cpu  user nice system idle iowait irq softirq steal guest guest_nice"; guest
    // time is already part of user time.
    const QByteArray line = firstLine(procStat);
    // The trailing blank picks the aggregate line and rejects per-CPU lines such as "cpu0".
    if (!line.startsWith("cpu "))
        return false;
    QList<quint64> values;
    if (!parseNumbers(line.mid(4), &values) || values.size() < 4)
        return false;
    // Older kernels print fewer columns; any of the first eight that are missing count as 0.
    values.resize(std::max<qsizetype>(values.size(), 8), 0);
    const quint64 user = values[0], nice = values[1], system = values[2], idle = values[3];
    const quint64 iowait = values[4], irq = values[5], softirq = values[6], steal = values[7];
    times->idle = idle + iowait;
    // Idle and iowait are added to kernel time too, so kernel plus user is all time, as the
    // calculator needs: user 100, system 50, idle 800 and iowait 50 give idle 850, kernel 900,
    // user 100 and a total of 1000.
    times->kernel = system + irq + softirq + steal + idle + iowait;
    times->user = user + nice;
    return true;
}

bool ProcFileReader::parseTaskCpuTimes(const QByteArray &taskStat, CpuTimes *times)
{
    // "pid (comm) state ppid ... utime stime ...": comm may hold blanks and
    // parentheses, so the fields are counted from the last ')'.
    const qsizetype commEnd = taskStat.lastIndexOf(')');
    if (commEnd < 0)
        return false;
    const QList<QByteArray> fields = firstLine(taskStat.mid(commEnd + 1)).simplified().split(' ');
    // fields[0] is the state (field 3 of the line); utime and stime are fields 14 and 15.
    constexpr int kUtime = 14 - 3;
    constexpr int kStime = 15 - 3;
    // Index 12 holds stime, so at least 13 fields are needed.
    if (fields.size() <= kStime)
        return false;
    bool userOk = false;
    bool kernelOk = false;
    const quint64 user = fields[kUtime].toULongLong(&userOk);
    const quint64 kernel = fields[kStime].toULongLong(&kernelOk);
    if (!userOk || !kernelOk)
        return false;
    times->user = user;
    times->kernel = kernel;
    return true;
}

bool ProcFileReader::parseMemInfo(const QByteArray &memInfo, PhysicalMemory *memory)
{
    qint64 total = -1;
    qint64 available = -1;
    qint64 free = -1;
    for (const QByteArray &line : memInfo.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray key = line.left(colon);
        // Other keys are skipped; a key that appears twice keeps its last value.
        if (key != "MemTotal" && key != "MemAvailable" && key != "MemFree")
            continue;
        QByteArray value = line.mid(colon + 1).trimmed();
        qint64 factor = 1;
        // A value without the " kB" suffix is taken as bytes; "16384 kB" gives 16384 * 1024 =
        // 16777216.
        if (value.endsWith(" kB")) {
            value.chop(3);
            factor = 1024;
        }
        bool ok = false;
        const qint64 number = value.trimmed().toLongLong(&ok);
        // The bound is checked before multiplying, so number * factor cannot overflow qint64; a
        // negative number fails the whole parse.
        if (!ok || number < 0 || number > std::numeric_limits<qint64>::max() / factor)
            return false;
        (key == "MemTotal" ? total : key == "MemAvailable" ? available : free) = number * factor;
    }
    // Kernels before 3.14 have no MemAvailable.
    if (available < 0)
        available = free;
    // MemTotal is required; MemFree is used only when MemAvailable is absent.
    if (total < 0 || available < 0)
        return false;
    memory->totalBytes = quint64(total);
    memory->availableBytes = quint64(available);
    return true;
}

bool ProcFileReader::parseResidentPages(const QByteArray &statm, quint64 *pages)
{
    // "size resident shared text lib data dt", in pages.
    QList<quint64> values;
    // The second value is the resident page count; fewer than two values fail.
    if (!parseNumbers(firstLine(statm), &values) || values.size() < 2)
        return false;
    *pages = values[1];
    return true;
}

bool ProcFileReader::readSystemCpuTimes(SystemCpuTimes *times)
{
    QByteArray text;
    return readProcFile(QStringLiteral("/proc/stat"), &text) && parseSystemCpuTimes(text, times);
}

bool ProcFileReader::readProcessCpuTimes(CpuTimes *times)
{
    QByteArray text;
    return readProcFile(QStringLiteral("/proc/self/stat"), &text) && parseTaskCpuTimes(text, times);
}

bool ProcFileReader::readThreadCpuTimes(qint64 threadId, CpuTimes *times)
{
    // Rejects the -1 that firstThreadId returns when it finds no thread.
    if (threadId <= 0)
        return false;
    QByteArray text;
    return readProcFile(QStringLiteral("/proc/self/task/%1/stat").arg(threadId), &text)
        && parseTaskCpuTimes(text, times);
}

qint64 ProcFileReader::firstThreadId()
{
    const QDir taskDir(QStringLiteral("/proc/self/task"));
    qint64 first = -1;
    for (const QString &name : taskDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const qint64 id = name.toLongLong(&ok);
        // Keeps the smallest numeric directory name; non-numeric entries are ignored, and -1
        // remains when none qualifies.
        if (ok && id > 0 && (first < 0 || id < first))
            first = id;
    }
    return first;
}

bool ProcFileReader::readPhysicalMemory(PhysicalMemory *memory)
{
    QByteArray text;
    return readProcFile(QStringLiteral("/proc/meminfo"), &text) && parseMemInfo(text, memory);
}

bool ProcFileReader::readProcessResidentBytes(quint64 *bytes)
{
    QByteArray text;
    quint64 pages = 0;
    if (!readProcFile(QStringLiteral("/proc/self/statm"), &text) || !parseResidentPages(text, &pages))
        return false;
    // The result is the page count times the page size from sysconf; 1000 pages of 4096 bytes give
    // 4096000.
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pageSize <= 0)
        return false;
    *bytes = pages * quint64(pageSize);
    return true;
}

} // namespace system_info_kit_impl
