/*
 * Tests FileUtil::readAll and FileUtil::writeAll in a per-test temporary directory. The cases are
 * round trips of several sizes; failures that must log a critical line and leave both the caller's
 * buffer and any existing file intact; reading /proc files that report size 0; and a write cut
 * short by RLIMIT_FSIZE. Permission-based cases are skipped as root, because root bypasses file
 * mode checks.
 */
#include "qtaux/qtaux_core/files/file_util.h"

#include "log_capture.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>
#include <unistd.h>

namespace {

class FileUtilTest : public ::testing::Test
{
protected:
    // Path of name inside the fixture's temporary directory, which is deleted together with the
    // fixture.
    QString path(const char *name) const { return m_dir.filePath(QString::fromUtf8(name)); }

    static bool runningAsRoot() { return ::geteuid() == 0; }

    QTemporaryDir m_dir;
};

TEST_F(FileUtilTest, WriteThenReadRoundTrips)
{
    // 3 x 16384 + 17 = 49169 bytes.
    QByteArray big(16384 * 3 + 17, Qt::Uninitialized); // several read chunks plus a tail
    for (qsizetype i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 31 + 7);

    for (const QByteArray &data : {QByteArray(), QByteArray("x"), QByteArray(16384, 'c'), big}) {
        LogCapture log;
        ASSERT_TRUE(FileUtil::writeAll(path("f.bin"), data));
        EXPECT_TRUE(QFileInfo::exists(path("f.bin")));
        // The non-empty start value shows that readAll replaces the buffer, also when the file is
        // empty.
        QByteArray back("untouched");
        ASSERT_TRUE(FileUtil::readAll(path("f.bin"), &back));
        EXPECT_EQ(back, data);
        // A successful read and write log nothing at all.
        EXPECT_TRUE(log.entries().isEmpty());
    }
    // Overwriting replaces the whole content, shorter or longer.
    ASSERT_TRUE(FileUtil::writeAll(path("f.bin"), "short"));
    QByteArray back;
    ASSERT_TRUE(FileUtil::readAll(path("f.bin"), &back));
    EXPECT_EQ(back, "short");
    // No temporary files are left beside it.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("f.bin")});
}

TEST_F(FileUtilTest, ReadFailuresLogAndLeaveDataAlone)
{
    QByteArray data("keep");
    {
        LogCapture log;
        EXPECT_FALSE(FileUtil::readAll(path("missing"), &data));
        EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("File does not exist: \"%1\" .").arg(path("missing"))));
    }
    {
        // A directory exists but cannot be read as a file.
        LogCapture log;
        // Reading the directory itself must fail with some log line; the exact text is not fixed.
        EXPECT_FALSE(FileUtil::readAll(m_dir.path(), &data));
        EXPECT_FALSE(log.entries().isEmpty());
    }
    if (!runningAsRoot()) {
        ASSERT_TRUE(FileUtil::writeAll(path("secret"), "s"));
        // Write-only mode, so opening the file for reading fails with "Cannot open file".
        QFile::setPermissions(path("secret"), QFileDevice::WriteOwner);
        LogCapture log;
        EXPECT_FALSE(FileUtil::readAll(path("secret"), &data));
        EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Cannot open file: \"%1\" .").arg(path("secret"))));
    }
    // None of the three failed reads touched data.
    EXPECT_EQ(data, "keep");
}

TEST_F(FileUtilTest, ReadsFilesOfUnknownSize)
{
    // /proc files report size 0 but have content.
    QByteArray data;
    // The file is read until end of input, not up to the reported size; "Name:" is one of its
    // fields.
    ASSERT_TRUE(FileUtil::readAll(QStringLiteral("/proc/self/status"), &data));
    EXPECT_TRUE(data.contains("Name:"));
}

TEST_F(FileUtilTest, FailedWriteKeepsTheOldFile)
{
    ASSERT_TRUE(FileUtil::writeAll(path("keep.txt"), "old content"));

    // Into a directory that does not exist.
    {
        LogCapture log;
        EXPECT_FALSE(FileUtil::writeAll(path("no/such/dir/f"), "x"));
        EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Cannot write file: \"%1\" .").arg(path("no/such/dir/f"))));
    }
    // Onto a directory.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("sub")));
    {
        LogCapture log;
        EXPECT_FALSE(FileUtil::writeAll(path("sub"), "x"));
        // The failed write leaves the directory in place.
        EXPECT_TRUE(QFileInfo(path("sub")).isDir());
    }
    // In a directory that may not be written: the old file survives whole.
    if (!runningAsRoot()) {
        // Read and search without write permission on the directory: writeAll must fail and leave
        // keep.txt as it was.
        QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        LogCapture log;
        EXPECT_FALSE(FileUtil::writeAll(path("keep.txt"), "new content"));
        EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Cannot write file:")));
        // Restores write permission so QTemporaryDir can remove the directory.
        QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QByteArray data;
    ASSERT_TRUE(FileUtil::readAll(path("keep.txt"), &data));
    EXPECT_EQ(data, "old content");
}

// A file-size limit makes the kernel refuse writes past it, for root as well.
TEST_F(FileUtilTest, WriteBeyondTheFileSizeLimitFailsAndKeepsTheOldFile)
{
    ASSERT_TRUE(FileUtil::writeAll(path("keep.txt"), "old content"));

    rlimit previous {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    // Past the limit the kernel sends SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write fails with EFBIG instead; the previous handler is restored afterwards.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    // A 4096-byte soft limit, well below the 100000-byte write.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);

    LogCapture log;
    const bool written = FileUtil::writeAll(path("keep.txt"), QByteArray(100000, 'n'));

    ::setrlimit(RLIMIT_FSIZE, &previous);
    // The limit and handler are restored before any check, so a failing check cannot leave them
    // set for later tests.
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Cannot write file: \"%1\" .").arg(path("keep.txt"))));
    QByteArray data;
    ASSERT_TRUE(FileUtil::readAll(path("keep.txt"), &data));
    EXPECT_EQ(data, "old content");
    // The failed write leaves no partial or temporary file beside keep.txt.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("keep.txt")});
}

} // namespace
