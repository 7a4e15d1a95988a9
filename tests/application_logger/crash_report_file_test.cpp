#include "application_logger/application_logger.h"
#include "application_logger/impl/crash_report_file.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QLoggingCategory>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include "file_mode.h"
#include "qstring_printer.h"

#include <csignal>

#include <sys/resource.h>

using application_logger_impl::CrashReportFile;

namespace {

Q_LOGGING_CATEGORY(failingCrashCategory, "crash")

// Lets a file be made but refuses every byte written into it, as a full disk
// does: the process's file size limit drops to zero (its signal ignored, so
// the write fails with EFBIG instead of ending the process).
class NoRoomForBytes
{
public:
    NoRoomForBytes()
    {
        m_ok = ::getrlimit(RLIMIT_FSIZE, &m_saved) == 0;
        m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit none = m_saved;
        none.rlim_cur = 0;
        m_ok = m_ok && ::setrlimit(RLIMIT_FSIZE, &none) == 0;
    }
    ~NoRoomForBytes()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedHandler);
    }
    NoRoomForBytes(const NoRoomForBytes &) = delete;
    NoRoomForBytes &operator=(const NoRoomForBytes &) = delete;

    bool ok() const { return m_ok; }

private:
    rlimit m_saved{};
    void (*m_savedHandler)(int) = SIG_DFL;
    bool m_ok = false;
};

} // namespace

TEST(CrashReportFileTest, AReportThatCannotBeWrittenHasNoPathAndLeavesNoFile)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());

    // A directory below a regular file can be neither made nor written, even by root.
    QFile blocker(root.filePath(QStringLiteral("not-a-directory")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QDir underFile(blocker.fileName() + QStringLiteral("/reports"));
    EXPECT_TRUE(CrashReportFile::write(underFile, QStringLiteral("crash-x.log"), QStringLiteral("text")).isEmpty());

    const QDir reports(root.path());
    {
        NoRoomForBytes guard;
        ASSERT_TRUE(guard.ok());
        EXPECT_TRUE(CrashReportFile::write(reports, QStringLiteral("crash-y.log"), QStringLiteral("text")).isEmpty());
    }
    // Not a cut file passing for a report.
    EXPECT_FALSE(QFile::exists(root.filePath(QStringLiteral("crash-y.log"))));

    // With room again the same name is written whole.
    const QString path = CrashReportFile::write(reports, QStringLiteral("crash-y.log"), QStringLiteral("text"));
    EXPECT_EQ(path, QDir::toNativeSeparators(root.filePath(QStringLiteral("crash-y.log"))));
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), CrashReportFile::header() + "text");
}

TEST(CrashReportFileTest, TheLoggerSaysWhenACrashReportCouldNotBeWritten)
{
    ApplicationLogger *logger = ApplicationLogger::instance();
    logger->setSettings(ApplicationLoggerSettings(false, false, LogLevel::Debug, 0, 10, false, QString(), QString()));
    logger->removeCrashReports();
    const QString before = logger->recentLogText(-1);
    {
        NoRoomForBytes guard;
        ASSERT_TRUE(guard.ok());
        qCCritical(failingCrashCategory).noquote() << "a report with no room";
    }
    const QString added = logger->recentLogText(-1).mid(before.size());
    EXPECT_TRUE(logger->crashReportFiles().isEmpty());
    EXPECT_TRUE(added.contains(QStringLiteral(" WARNING ")));
    EXPECT_TRUE(added.contains(
        QStringLiteral("Could not write Crash Report in: \"%1\"").arg(logger->crashReportsDir().absolutePath())))
        << qPrintable(added);
    EXPECT_FALSE(added.contains(QStringLiteral("Wrote new Crash Report by path:")));
    // The message itself is still logged.
    EXPECT_TRUE(added.contains(QStringLiteral("a report with no room")));
}

// A crash report holds a call stack and what the server logged: it is its
// user's alone (0600), and so are the directories made for it, whether the
// report comes from ordinary code or from the fault handler, and when the
// ordinary one replaces the fault handler's.
TEST(CrashReportFileTest, ReportsAndTheirDirectoriesAreOwnerOnly)
{
    const test_support::ScopedUmask umask(022);
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());

    const QDir ordinary(root.filePath(QStringLiteral("made/reports")));
    const QString path = CrashReportFile::write(ordinary, QStringLiteral("crash-a.log"), QStringLiteral("text"));
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(test_support::fileMode(path), 0600);
    EXPECT_EQ(test_support::fileMode(ordinary.absolutePath()), 0700);
    EXPECT_EQ(test_support::fileMode(root.filePath(QStringLiteral("made"))), 0700);

    const QDir fromHandler(root.filePath(QStringLiteral("fault/reports")));
    CrashReportFile::prepare(fromHandler);
    ASSERT_TRUE(CrashReportFile::writeFromFaultHandler("short", 5));
    const QStringList written = fromHandler.entryList(QDir::Files);
    ASSERT_EQ(written.size(), 1);
    EXPECT_EQ(test_support::fileMode(fromHandler.filePath(written.first())), 0600);
    EXPECT_EQ(test_support::fileMode(fromHandler.absolutePath()), 0700);

    // The full report takes the place of the fault handler's.
    const QString replaced = CrashReportFile::write(fromHandler, QStringLiteral("crash-b.log"), QStringLiteral("full"));
    EXPECT_EQ(replaced, QDir::toNativeSeparators(fromHandler.filePath(written.first())));
    EXPECT_EQ(test_support::fileMode(replaced), 0600);
}
