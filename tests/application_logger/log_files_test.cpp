// Log-file behaviour depends on the logger's process-wide open file, so each
// test runs in a fresh copy of the test program, where no logger exists yet.
#include "application_logger/application_logger.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "file_mode.h"
#include "qstring_printer.h"

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs body in a fresh process and expects it to pass there. The child's
// failures are written to its standard error, which the parent shows.
[[noreturn]] void runAndExit(void (*body)())
{
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
        // Intercepting all threads sends every result made by body, including those raised on
        // other threads, into results, instead of this child's copy of the test framework, whose
        // verdict the parent would never see.
        body();
    }
    int failures = 0;
    for (int i = 0; i < results.size(); ++i) {
        const ::testing::TestPartResult &result = results.GetTestPartResult(i);
        if (result.failed()) {
            std::fprintf(stderr, "%s:%d: %s\n", result.file_name() ? result.file_name() : "?", result.line_number(),
                result.message());
            ++failures;
        }
    }
    // _exit skips the stdio flush that exit would do, so stderr is flushed here or the printed
    // failures could be lost.
    std::fflush(stderr);
    // _exit also skips static destructors and atexit handlers, so the child's logger and gtest
    // state are never torn down; the exit code is 0 only when no part failed.
    _exit(failures == 0 ? 0 : 1);
}

void expectPassesInFreshProcess(void (*body)())
{
    // EXPECT_EXIT runs the statement in a child process and passes only on exit code 0; the empty
    // pattern matches any stderr, so the printed failures only serve as the message shown when the
    // code differs.
    EXPECT_EXIT(runAndExit(body), ::testing::ExitedWithCode(0), "");
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

ApplicationLoggerSettings filesInto(const QString &dir, qint64 maxFileSize = 0, qint32 maxFileCount = 10)
{
    // Only the size limit, the file count and the directory vary between tests; the level is Debug
    // so qDebug records reach the file too.
    return ApplicationLoggerSettings(false, true, LogLevel::Debug, maxFileSize, maxFileCount, false, QString(), dir);
}

void touchFile(const QString &path, const QDateTime &modified)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write("old\r\n");
        file.flush();
        // The time is set after the data is flushed, since writing would move the modification
        // time back to now; the pruning test depends on these times for its order.
        file.setFileTime(modified, QFileDevice::FileModificationTime);
        file.close();
    }
}

} // namespace

TEST(ApplicationLoggerFiles, DefaultsWriteIntoTheDefaultLogDirectory)
{
    expectPassesInFreshProcess([] {
        ApplicationLogger *logger = ApplicationLogger::instance();
        // Keep the default file sink but spare the test output the console lines.
        std::FILE *quiet = std::freopen("/dev/null", "w", stdout);
        (void)quiet;
        qInfo() << "first line";
        const QString expected =
            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/logs");
        EXPECT_EQ(logger->logsDir().absolutePath(), QDir(expected).absolutePath());
        const QFileInfoList files = logger->logFiles();
        ASSERT_EQ(files.size(), 1);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}-\\d{2}-\\d{2}-\\d{2}\\.log$"))
                        .match(files.first().fileName())
                        .hasMatch())
            << qPrintable(files.first().fileName());
        // A const char * is streamed without quotes, so the record ends in the bare text and CR
        // LF.
        EXPECT_TRUE(readFile(files.first().absoluteFilePath()).endsWith(" - first line\r\n"));
    });
}

TEST(ApplicationLoggerFiles, LinesEndInCrLf)
{
    expectPassesInFreshProcess([] {
        QTemporaryDir dir;
        ApplicationLogger *logger = ApplicationLogger::instance();
        logger->setSettings(filesInto(dir.path()));
        qWarning().noquote() << "one";
        // Without noquote the QString is wrapped in double quotes; the pattern expects the tab and
        // the inner quotes to appear as they are.
        qDebug() << QStringLiteral("two\ttabbed \"quoted\"");
        qInfo().noquote() << "three\nspans";
        const QFileInfoList files = logger->logFiles();
        ASSERT_EQ(files.size(), 1);
        const QByteArray text = readFile(files.first().absoluteFilePath());
        // setSettings writes its own INFO records first, hence the leading group; the $ after the
        // last CR LF means nothing follows the three records, and an embedded LF stays bare inside
        // its record.
        const QRegularExpression form(QStringLiteral(
            "^(\\d{2}:\\d{2}:\\d{2}:\\d{3} INFO ApplicationLoggerImpl::setSettings:\\d+ - [^\r\n]+\r\n)+"
            "\\d{2}:\\d{2}:\\d{2}:\\d{3} WARNING [^\r\n]+:\\d+ - one\r\n"
            "\\d{2}:\\d{2}:\\d{2}:\\d{3} DEBUG [^\r\n]+:\\d+ - \"two\ttabbed \"quoted\"\"\r\n"
            "\\d{2}:\\d{2}:\\d{2}:\\d{3} INFO [^\r\n]+:\\d+ - three\nspans\r\n$"));
        EXPECT_TRUE(form.match(QString::fromUtf8(text)).hasMatch()) << text.constData();
    });
}

TEST(ApplicationLoggerFiles, RotatesBySizeWithoutLosingLines)
{
    expectPassesInFreshProcess([] {
        QTemporaryDir dir;
        ApplicationLogger *logger = ApplicationLogger::instance();
        logger->setSettings(filesInto(dir.path(), 1024 * 1024));
        // 200 KiB lines: the sixth takes a file past 1 MiB, so the seventh begins the next one.
        const QString payload(200 * 1024, QLatin1Char('p'));
        // Each record holds 204800 bytes of payload plus a prefix: five make about 1024000 bytes,
        // under 1048576, and six about 1228800, so records 1 to 6 land in the first file, 7 to 12
        // in the second and 13 to 14 in the third.
        for (int i = 1; i <= 14; ++i)
            qInfo().noquote() << QStringLiteral("line%1").arg(i, 2, 10, QLatin1Char('0')) << payload;

        const QFileInfoList files = logger->logFiles();
        ASSERT_EQ(files.size(), 3);
        QByteArray all;
        for (const QFileInfo &info : files) {
            const QByteArray text = readFile(info.absoluteFilePath());
            all += text;
            EXPECT_TRUE(text.endsWith("\r\n"));
        }
        const QByteArray first = readFile(files.at(0).absoluteFilePath());
        // The record that crosses the limit is written whole into the old file, so a file can end
        // above the limit.
        EXPECT_GT(first.size(), 1024 * 1024);
        // The trailing space is the separator QDebug puts between the two streamed values, so each
        // label marks one record only.
        EXPECT_TRUE(first.contains("line06 ") && !first.contains("line07 "));
        const QByteArray second = readFile(files.at(1).absoluteFilePath());
        EXPECT_TRUE(second.startsWith(QByteArray()) && second.contains("line07 ") && second.contains("line12 "));
        EXPECT_FALSE(second.contains("line13 "));
        for (int i = 1; i <= 14; ++i)
            EXPECT_EQ(all.count(QStringLiteral("line%1 ").arg(i, 2, 10, QLatin1Char('0')).toUtf8()), 1) << i;
        // Files begun within one second get distinct names.
        EXPECT_NE(files.at(0).fileName(), files.at(1).fileName());
        EXPECT_NE(files.at(1).fileName(), files.at(2).fileName());
    });
}

TEST(ApplicationLoggerFiles, PrunesOnlyItsOwnOldestFiles)
{
    expectPassesInFreshProcess([] {
        QTemporaryDir dir;
        const QDateTime old = QDateTime::currentDateTime().addDays(-30);
        // Relative to old, the times run: the .txt -90 s, notes.log -60 s, SERVICE.LOG -30 s, then
        // the three timestamp-named files at 0, +60 and +120 s.
        touchFile(dir.filePath(QStringLiteral("2020-01-01-00-00-01.log")), old);
        touchFile(dir.filePath(QStringLiteral("2020-01-01-00-00-02.log")), old.addSecs(60));
        touchFile(dir.filePath(QStringLiteral("2020-01-01-00-00-02-2.log")), old.addSecs(120));
        touchFile(dir.filePath(QStringLiteral("notes.log")), old.addSecs(-60));
        touchFile(dir.filePath(QStringLiteral("SERVICE.LOG")), old.addSecs(-30));
        touchFile(dir.filePath(QStringLiteral("2020-01-01-00-00-00.txt")), old.addSecs(-90));

        ApplicationLogger *logger = ApplicationLogger::instance();
        logger->setSettings(filesInto(dir.path(), 0, 2));
        qInfo() << "opens a new file";

        const QStringList remaining = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
        // Seven files exist once the new one opens; only the two oldest timestamp-named logs go,
        // leaving the -2 file and the new one as the two kept, while the other names survive
        // although older.
        ASSERT_EQ(remaining.size(), 5) << qPrintable(remaining.join(QLatin1Char(' ')));
        EXPECT_TRUE(remaining.contains(QStringLiteral("2020-01-01-00-00-02-2.log")));
        EXPECT_TRUE(remaining.contains(QStringLiteral("notes.log")));
        EXPECT_TRUE(remaining.contains(QStringLiteral("SERVICE.LOG")));
        EXPECT_TRUE(remaining.contains(QStringLiteral("2020-01-01-00-00-00.txt")));

        // logFiles() lists every "*.log", oldest first, the new file last.
        QStringList listed;
        for (const QFileInfo &info : logger->logFiles())
            listed.append(info.fileName());
        ASSERT_EQ(listed.size(), 4);
        // The order follows modification time, not name, which would put the timestamp files
        // first; the upper-case SERVICE.LOG counts as a .log file, the .txt does not.
        EXPECT_EQ(listed.mid(0, 3),
            (QStringList{QStringLiteral("notes.log"), QStringLiteral("SERVICE.LOG"),
                QStringLiteral("2020-01-01-00-00-02-2.log")}));
        EXPECT_TRUE(readFile(dir.filePath(listed.at(3))).contains("opens a new file"));
    });
}

TEST(ApplicationLoggerFiles, AChangedDirectoryTakesEffectWithTheNextFile)
{
    expectPassesInFreshProcess([] {
        QTemporaryDir first;
        QTemporaryDir second;
        ApplicationLogger *logger = ApplicationLogger::instance();
        logger->setSettings(filesInto(first.path(), 1024 * 1024));
        qInfo().noquote() << "into the first";
        // Changing the directory does not close the open file; records keep going to the first
        // directory until the file rotates.
        logger->setSettings(filesInto(second.path(), 1024 * 1024));
        qInfo().noquote() << "still the first";
        // This 1 MiB record takes the first file past its limit, so the next record starts a file,
        // made in the second directory.
        qInfo().noquote() << QString(1024 * 1024, QLatin1Char('x'));
        qInfo().noquote() << "into the second";

        const QStringList firstFiles = QDir(first.path()).entryList(QDir::Files);
        const QStringList secondFiles = QDir(second.path()).entryList(QDir::Files);
        ASSERT_EQ(firstFiles.size(), 1);
        ASSERT_EQ(secondFiles.size(), 1);
        const QByteArray firstText = readFile(first.filePath(firstFiles.first()));
        EXPECT_TRUE(firstText.contains(" - into the first\r\n"));
        EXPECT_TRUE(firstText.contains(" - still the first\r\n"));
        EXPECT_TRUE(readFile(second.filePath(secondFiles.first())).endsWith(" - into the second\r\n"));
    });
}

// Log files tell what users did: each is its user's alone (0600), and so are
// the directories the logger makes for them, whatever the umask lets through.
// A directory that exists keeps its mode.
TEST(ApplicationLoggerFiles, FilesAndTheDirectoriesMadeForThemAreOwnerOnly)
{
    expectPassesInFreshProcess([] {
        // Under umask 022 a plain create gives 0644 files and 0755 directories, so the modes below
        // show the logger setting them itself.
        const test_support::ScopedUmask umask(022);
        QTemporaryDir root;
        ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("shared")));
        ASSERT_EQ(::chmod(QFile::encodeName(root.filePath(QStringLiteral("shared"))).constData(), 0755), 0);
        const QString logsDir = root.filePath(QStringLiteral("shared/new/logs"));
        ApplicationLogger *logger = ApplicationLogger::instance();
        logger->setSettings(filesInto(logsDir, 0, 10));
        qInfo().noquote() << "a line";

        const QFileInfoList files = logger->logFiles();
        ASSERT_EQ(files.size(), 1);
        EXPECT_EQ(test_support::fileMode(files.first().absoluteFilePath()), 0600);
        EXPECT_EQ(test_support::fileMode(logsDir), 0700);
        EXPECT_EQ(test_support::fileMode(root.filePath(QStringLiteral("shared/new"))), 0700);
        // Only the two levels the logger made are narrowed; the existing parent keeps 0755.
        EXPECT_EQ(test_support::fileMode(root.filePath(QStringLiteral("shared"))), 0755);

        // The next file of a rotation too.
        logger->setSettings(filesInto(logsDir, 1024 * 1024, 10));
        // One record of 1 MiB plus one byte takes the first file past the new limit, so the next
        // record opens a second file, which must be 0600 too.
        qInfo().noquote() << QString(1024 * 1024 + 1, QLatin1Char('x'));
        qInfo().noquote() << "the next file";
        const QFileInfoList rotated = logger->logFiles();
        ASSERT_EQ(rotated.size(), 2);
        for (const QFileInfo &file : rotated)
            EXPECT_EQ(test_support::fileMode(file.absoluteFilePath()), 0600) << qPrintable(file.fileName());
    });
}
