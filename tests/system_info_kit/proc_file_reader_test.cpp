/*
 * Checks the /proc text parsers on fixed strings, then runs the readers against the running
 * machine. The cpu line's counters are folded into idle, kernel and user. Task times are read from
 * fields after the last closing parenthesis, so a command name with blanks or parentheses can't
 * shift them. Memory figures in kB become bytes, and resident pages are the second field of the
 * line. A failed parse must leave its output untouched.
 */
#include "system_info_kit/impl/proc_file_reader.h"

#include <gtest/gtest.h>

#include <unistd.h>

using system_info_kit_impl::ProcFileReader;

TEST(ProcFileReader, ParsesTheSystemCpuLine)
{
    ProcFileReader::SystemCpuTimes times;
    ASSERT_TRUE(ProcFileReader::parseSystemCpuTimes(
        "cpu  100 20 30 400 50 6 7 8 90 10\ncpu0 1 2 3 4 5 6 7 8 9 10\nintr 1\n", &times));
    EXPECT_EQ(times.user, 120u);                          // user + nice; guest is inside user
    EXPECT_EQ(times.idle, 450u);                          // idle + iowait
    EXPECT_EQ(times.kernel, 30u + 6 + 7 + 8 + 400 + 50); // system, irq, softirq, steal and idle

    // Old kernels print only the first four counters.
    ASSERT_TRUE(ProcFileReader::parseSystemCpuTimes("cpu 1 2 3 4\n", &times));
    // With four counters, user is 1+2, idle is 4 and kernel is system 3 plus idle 4, giving 7.
    EXPECT_EQ(times.user, 3u);
    EXPECT_EQ(times.idle, 4u);
    EXPECT_EQ(times.kernel, 7u);
}

TEST(ProcFileReader, RejectsMalformedText)
{
    ProcFileReader::SystemCpuTimes system{1, 2, 3};
    // Each text fails in its own way: empty, only a per-processor line, fewer than four counters,
    // a non-number, or no cpu line at all.
    for (const char *text : {"", "cpu0 1 2 3 4", "cpu 1 2 3", "cpu 1 2 x 4", "intr 1 2 3 4"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ProcFileReader::parseSystemCpuTimes(text, &system));
    }
    // Because the initial {1, 2, 3} puts 3 in user, an unchanged 3 shows that failures wrote
    // nothing.
    EXPECT_EQ(system.user, 3u);

    ProcFileReader::CpuTimes task{5, 6};
    // These fail because they are too short after the parenthesis, have no parentheses at all, or
    // have a user time that isn't a number.
    for (const char *text : {"", "12 (name) S 1 2 3", "12 name S 1 2 3 4 5 6 7 8 9 10 11 12 13",
                             "12 (name) S 1 1 1 1 1 1 1 1 1 1 x 7 8"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ProcFileReader::parseTaskCpuTimes(text, &task));
    }
    EXPECT_EQ(task.kernel, 5u);

    ProcFileReader::PhysicalMemory memory;
    EXPECT_FALSE(ProcFileReader::parseMemInfo("MemFree: 10 kB\n", &memory));
    EXPECT_FALSE(ProcFileReader::parseMemInfo("MemTotal: lots kB\nMemAvailable: 1 kB\n", &memory));
    // This many kB overflows when turned into bytes, so it is rejected.
    EXPECT_FALSE(ProcFileReader::parseMemInfo("MemTotal: 99999999999999999 kB\nMemAvailable: 1 kB\n", &memory));
    quint64 pages = 7;
    // A single field holds no resident figure.
    EXPECT_FALSE(ProcFileReader::parseResidentPages("1234", &pages));
    EXPECT_FALSE(ProcFileReader::parseResidentPages("", &pages));
    EXPECT_EQ(pages, 7u);
}

TEST(ProcFileReader, ParsesTaskTimesAfterTheLastParenthesis)
{
    // A command name may hold blanks and parentheses.
    ProcFileReader::CpuTimes times;
    ASSERT_TRUE(ProcFileReader::parseTaskCpuTimes(
        "4242 (odd) name (x)) R 1 4242 4242 0 -1 4194304 100 0 0 0 1234 567 0 0 20 0 3 0 99 1 2\n", &times));
    // Counting from the state R as field 3, user time is field 14 (1234) and kernel time is field
    // 15 (567).
    EXPECT_EQ(times.user, 1234u);
    EXPECT_EQ(times.kernel, 567u);
}

TEST(ProcFileReader, ParsesMemoryFigures)
{
    ProcFileReader::PhysicalMemory memory;
    ASSERT_TRUE(ProcFileReader::parseMemInfo(
        "MemTotal:       16318484 kB\nMemFree:          300000 kB\nMemAvailable:    8000000 kB\nBuffers: 1 kB\n", &memory));
    EXPECT_EQ(memory.totalBytes, 16318484ull * 1024);
    EXPECT_EQ(memory.availableBytes, 8000000ull * 1024);

    // Without MemAvailable the free memory stands in.
    ASSERT_TRUE(ProcFileReader::parseMemInfo("MemTotal: 100 kB\nMemFree: 40 kB\n", &memory));
    EXPECT_EQ(memory.availableBytes, 40u * 1024);

    quint64 pages = 0;
    // Resident pages are the second field, 1200.
    ASSERT_TRUE(ProcFileReader::parseResidentPages("5000 1200 300 10 0 900 0\n", &pages));
    EXPECT_EQ(pages, 1200u);
}

TEST(ProcFileReader, ReadsThisMachine)
{
    ProcFileReader::SystemCpuTimes system;
    ASSERT_TRUE(ProcFileReader::readSystemCpuTimes(&system));
    EXPECT_GT(system.kernel + system.user, 0u);
    // Idle is folded into kernel, so it can't exceed it.
    EXPECT_LE(system.idle, system.kernel);

    ProcFileReader::CpuTimes process;
    EXPECT_TRUE(ProcFileReader::readProcessCpuTimes(&process));
    // On Linux the first thread's id equals the process id.
    EXPECT_EQ(ProcFileReader::firstThreadId(), qint64(getpid()));
    ProcFileReader::CpuTimes thread;
    EXPECT_TRUE(ProcFileReader::readThreadCpuTimes(getpid(), &thread));
    // No task has id -1, so reading its times must fail.
    EXPECT_FALSE(ProcFileReader::readThreadCpuTimes(-1, &thread));

    ProcFileReader::PhysicalMemory memory;
    ASSERT_TRUE(ProcFileReader::readPhysicalMemory(&memory));
    EXPECT_GT(memory.totalBytes, 0u);
    EXPECT_LE(memory.availableBytes, memory.totalBytes);
    quint64 resident = 0;
    ASSERT_TRUE(ProcFileReader::readProcessResidentBytes(&resident));
    EXPECT_GT(resident, 0u);
}
