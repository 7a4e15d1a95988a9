/*
 * Integration tests of the process-wide ApplicationLogger, driven through Qt's logging macros. A
 * record that passes the level threshold and the filter is announced by logEvent and appended to
 * an in-memory recent text; depending on the settings it also goes to the console and to log
 * files. The fixture sets quiet settings before and after each test, so all tests share one
 * instance without writing files, and each test tells its own records apart by unique markers. The
 * tests cover the threshold, the function filter, the recent text's cap and slicing, settings
 * logging, log directory fallback, crash reports, console streams and whole lines under concurrent
 * threads.
 */
#include "application_logger/application_logger.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLoggingCategory>
#include <QtCore/QMetaType>
#include <QtCore/QRegularExpression>
#include <QtCore/QScopeGuard>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTemporaryFile>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "qstring_printer.h"

#include <cstdio>
#include <thread>
#include <vector>

#include <unistd.h>

// Functions whose short names the filter sees.
class LoggerFilterProbe
{
public:
    // In the FunctionFilter cases, this static function's name does not begin with the class, so
    // only a pattern with a leading star matches it.
    static void logStatic(const QString &text) { qInfo().noquote() << text; }
    void log(const QString &text) { qInfo().noquote() << text; }
    // The same holds for this int-returning member, whereas the void member log() above does begin
    // with the class.
    int logReturningInt(const QString &text)
    {
        qInfo().noquote() << text;
        return 0;
    }
};

// The same short method name in another class, so the cases can show that patterns distinguish the
// class part.
class OtherFilterProbe
{
public:
    void log(const QString &text) { qInfo().noquote() << text; }
};

namespace {

// The category named "crash": critical records in it become crash report files, while its lower
// levels and critical records of other categories do not.
Q_LOGGING_CATEGORY(testCrashCategory, "crash")

class ApplicationLoggerTest : public ::testing::Test
{
protected:
    // The logger is one instance for the whole process. Resetting it to quiet settings here and in
    // TearDown keeps one test's settings from leaking into the next.
    void SetUp() override
    {
        m_logger = ApplicationLogger::instance();
        m_logger->setSettings(quiet());
    }

    void TearDown() override { m_logger->setSettings(quiet()); }

    // No console and no files: the lines go to the recent text and logEvent only.
    static ApplicationLoggerSettings quiet(
        LogLevel level = LogLevel::Debug, bool filterEnabled = false, const QString &filter = QString())
    {
        // Console and file writing are off. Size 0 is raised to 1 MiB by the settings, as in the
        // settings tests.
        return ApplicationLoggerSettings(false, false, level, 0, 10, filterEnabled, filter, QString());
    }

    static QString uniqueMarker()
    {
        // The counter is static, so markers stay distinct across all tests of one run, and the pid
        // keeps them apart between processes.
        static int counter = 0;
        // Delimited, so that no marker is a prefix of another.
        return QStringLiteral("<marker-%1-%2>").arg(QCoreApplication::applicationPid()).arg(++counter);
    }

    // An existing directory in which no file can be created, whoever runs the
    // test: the kernel's own file systems refuse new files even to root.
    static QString unwritableDirectory()
    {
        // NewOnly makes the open fail on an existing file as well. An open that succeeds therefore
        // proves the directory takes new files and rules that directory out.
        for (const char *path : {"/sys", "/proc"}) {
            const QString dir = QString::fromLatin1(path);
            QFile probe(dir + QStringLiteral("/kestro-log-probe"));
            if (QFileInfo(dir).isDir() && !probe.open(QIODevice::WriteOnly | QIODevice::NewOnly))
                return dir;
        }
        ADD_FAILURE() << "no directory that refuses new files on this machine";
        return QString();
    }

    // -1 asks for the whole recent text. Both helpers search all of it, so earlier lines with the
    // same text are found and counted too.
    bool recentContains(const QString &text) const { return m_logger->recentLogText(-1).contains(text); }
    int recentCount(const QString &text) const { return m_logger->recentLogText(-1).count(text); }

    ApplicationLogger *m_logger = nullptr;
};

} // namespace

TEST_F(ApplicationLoggerTest, IsTheMessageHandlerAndAnnouncesEveryRecord)
{
    EXPECT_EQ(ApplicationLogger::instance(), m_logger);
    // The event type is registered with the meta-type system under the name "LogEvent", which
    // QSignalSpy and queued connections need in order to carry it.
    EXPECT_TRUE(QMetaType::fromName("LogEvent").isValid());

    QSignalSpy spy(m_logger, &ApplicationLogger::logEvent);
    const QString marker = uniqueMarker();
    qWarning() << "value" << marker;
    // The number of the qWarning line just above, which the event must report.
    const int line = __LINE__ - 1;

    ASSERT_EQ(spy.count(), 1);
    const LogEvent event = spy.at(0).at(0).value<LogEvent>();
    EXPECT_FALSE(event.isNull());
    EXPECT_EQ(event.level(), LogLevel::Warning);
    EXPECT_EQ(event.category(), QStringLiteral("default"));
    EXPECT_EQ(event.line(), line);
    EXPECT_TRUE(event.file().endsWith(QStringLiteral("application_logger_test.cpp")));
    EXPECT_TRUE(event.function().contains(QStringLiteral("IsTheMessageHandlerAndAnnouncesEveryRecord")));
    // Without noquote() the QString is printed in quotes and the items are joined by a space.
    EXPECT_EQ(event.message(), QStringLiteral("value \"%1\"").arg(marker));

    const QString recent = m_logger->recentLogText(-1);
    // Each record is appended to the recent text as its toLine() form followed by CR LF.
    EXPECT_TRUE(recent.endsWith(QString::fromUtf8(event.toLine()) + QStringLiteral("\r\n")));
}

TEST_F(ApplicationLoggerTest, LogEventTravelsThroughQueuedConnections)
{
    // receiver lives in this thread, so the queued lambda runs only while this thread processes
    // events, which qWaitFor does.
    QObject receiver;
    QList<LogEvent> received;
    QObject::connect(m_logger, &ApplicationLogger::logEvent, &receiver,
        [&received](const LogEvent &event) { received.append(event); }, Qt::QueuedConnection);
    const QString marker = uniqueMarker();
    // The record is logged from another thread, which is joined at once; the event still has to
    // reach this thread through the event queue.
    std::thread([&marker] { qInfo().noquote() << marker; }).join();
    // Waits up to 30000 ms, processing events until the lambda has received something.
    EXPECT_TRUE(QTest::qWaitFor([&received] { return !received.isEmpty(); }, 30000));
    // Asserted again so that first() is never called on an empty list.
    ASSERT_FALSE(received.isEmpty());
    EXPECT_EQ(received.first().message(), marker);
    EXPECT_EQ(received.first().level(), LogLevel::Info);
}

TEST_F(ApplicationLoggerTest, LevelThreshold)
{
    // With the Warning threshold, Debug and Info records are dropped and Warning and Critical
    // records pass.
    m_logger->setSettings(quiet(LogLevel::Warning));
    QSignalSpy spy(m_logger, &ApplicationLogger::logEvent);
    const QString hidden = uniqueMarker();
    const QString shown = uniqueMarker();
    qDebug().noquote() << hidden;
    qInfo().noquote() << hidden;
    qWarning().noquote() << shown;
    qCritical().noquote() << shown;

    // Dropped records are neither signalled nor kept, so only 2 of the 4 reach the spy.
    EXPECT_EQ(spy.count(), 2);
    EXPECT_FALSE(recentContains(hidden));
    // Both shown lines carry the same marker, hence the count of 2.
    EXPECT_EQ(recentCount(shown), 2);
    EXPECT_EQ(m_logger->settings().level(), LogLevel::Warning);
}

TEST_F(ApplicationLoggerTest, FunctionFilter)
{
    // Each case gives a filter text and, for each of the four probe calls, whether its line
    // passes.
    struct Case
    {
        const char *name;
        QString filter;
        bool staticPasses;
        bool memberPasses;
        bool intPasses;
        bool otherPasses;
    };
    // As the cases show, a filter holds one pattern per line, split at LF or CR LF, and lines
    // starting with # are comments. An enabled filter without any pattern passes nothing. * and ?
    // are wildcards and [LO] is a bracket set. Matching is case-sensitive and anchored at the
    // start of the function name.
    const Case cases[] = {
        {"comments only", QStringLiteral("# LoggerFilterProbe::*\n#*"), false, false, false, false},
        {"empty", QString(), false, false, false, false},
        {"class with leading star", QStringLiteral("*LoggerFilterProbe::*"), true, true, true, false},
        // Without the leading star, a name that keeps its return type does not begin with the class.
        {"class without leading star", QStringLiteral("LoggerFilterProbe::*"), false, true, false, false},
        {"two patterns, CR LF", QStringLiteral("OtherFilterProbe::*\r\nint *"), false, false, true, true},
        {"bracket set and ?", QStringLiteral("[LO]?*Probe::lo?"), false, true, false, true},
        {"case-sensitive", QStringLiteral("*loggerfilterprobe::*"), false, false, false, false},
        {"must match at the start", QStringLiteral("FilterProbe::*"), false, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The filter is on and the threshold is Debug, so only the filter decides what passes.
        m_logger->setSettings(quiet(LogLevel::Debug, true, c.filter));
        const QString marker = uniqueMarker();
        LoggerFilterProbe::logStatic(marker + QStringLiteral("-static"));
        LoggerFilterProbe().log(marker + QStringLiteral("-member"));
        LoggerFilterProbe().logReturningInt(marker + QStringLiteral("-int"));
        OtherFilterProbe().log(marker + QStringLiteral("-other"));
        // The test body's own function matches none of the patterns, so this line is expected to
        // be dropped in every case.
        qInfo().noquote() << marker + QStringLiteral("-test");
        EXPECT_EQ(recentContains(marker + QStringLiteral("-static")), c.staticPasses);
        EXPECT_EQ(recentContains(marker + QStringLiteral("-member")), c.memberPasses);
        EXPECT_EQ(recentContains(marker + QStringLiteral("-int")), c.intPasses);
        EXPECT_EQ(recentContains(marker + QStringLiteral("-other")), c.otherPasses);
        EXPECT_FALSE(recentContains(marker + QStringLiteral("-test")));
    }

    // The filter off lets everything through again.
    m_logger->setSettings(quiet(LogLevel::Debug, false, QStringLiteral("OtherFilterProbe::*")));
    const QString marker = uniqueMarker();
    LoggerFilterProbe().log(marker);
    EXPECT_TRUE(recentContains(marker));
}

TEST_F(ApplicationLoggerTest, RecentTextPrefixes)
{
    qInfo().noquote() << uniqueMarker();
    const QString all = m_logger->recentLogText(-1);
    ASSERT_FALSE(all.isEmpty());
    EXPECT_TRUE(all.endsWith(QStringLiteral("\r\n")));
    // Any negative size gives the whole text, and so does a size at or above its length.
    EXPECT_EQ(m_logger->recentLogText(-100), all);
    EXPECT_EQ(m_logger->recentLogText(std::numeric_limits<qint32>::max()), all);
    EXPECT_TRUE(m_logger->recentLogText(0).isEmpty());
    // The size is in UTF-8 bytes (see the next check); on this ASCII start a prefix of 5 bytes
    // equals left(5).
    EXPECT_EQ(m_logger->recentLogText(5), all.left(5));
    const QByteArray bytes = all.toUtf8();
    // One byte less than the full UTF-8 length gives the whole text without its last byte,
    // decoded.
    EXPECT_EQ(m_logger->recentLogText(qint32(bytes.size() - 1)), QString::fromUtf8(bytes.left(bytes.size() - 1)));
}

TEST_F(ApplicationLoggerTest, RecentTextKeepsTheNewestMebibyte)
{
    const QString first = uniqueMarker();
    qInfo().noquote() << first;
    const QString filler(1000, QLatin1Char('f'));
    QString last;
    // 1100 lines of more than 1000 characters each add over 1100000 bytes, which is more than the
    // 1048576-byte cap, so the first marker must be pushed out.
    for (int i = 0; i < 1100; ++i) {
        last = uniqueMarker();
        qInfo().noquote() << last << filler;
    }
    const QByteArray recent = m_logger->recentLogText(-1).toUtf8();
    // The cap is 1024 * 1024 = 1048576 UTF-8 bytes. The lower bound allows less than one line of
    // slack under the cap.
    EXPECT_LE(recent.size(), 1024 * 1024);
    EXPECT_GT(recent.size(), 1024 * 1024 - 1100);
    EXPECT_FALSE(recent.contains(first.toUtf8()));
    EXPECT_TRUE(recent.contains(last.toUtf8()));
    EXPECT_TRUE(recent.endsWith(filler.toUtf8() + "\r\n"));

    // A single line longer than the cap leaves nothing.
    qInfo().noquote() << QString(1024 * 1024, QLatin1Char('x'));
    // That line, with its prefix and CR LF, exceeds 1048576 bytes, so even the newest line is not
    // kept and the text is emptied.
    EXPECT_TRUE(m_logger->recentLogText(-1).isEmpty());
    const QString after = uniqueMarker();
    qInfo().noquote() << after;
    // Logging goes on normally after the text has been emptied.
    EXPECT_TRUE(recentContains(after));
}

TEST_F(ApplicationLoggerTest, SettingsAreLoggedOnceWhenTheyChange)
{
    QTemporaryDir logs;
    ASSERT_TRUE(logs.isValid());
    const QString crashDir = m_logger->crashReportsDir().absolutePath();

    // With files off, the settings lines report DISABLED and give no logs directory.
    const ApplicationLoggerSettings filesOff(false, false, LogLevel::Info, 0, 10, false, QString(), QString());
    const int disabledBefore = recentCount(QStringLiteral("Logs write to a log files are: DISABLED"));
    const int directoryLinesBefore = recentCount(QStringLiteral("Current Logs directory:"));
    m_logger->setSettings(filesOff);
    // The same settings set twice are logged once, since the second call changes nothing.
    m_logger->setSettings(filesOff);
    EXPECT_EQ(recentCount(QStringLiteral("Logs write to a log files are: DISABLED")), disabledBefore + 1);
    EXPECT_EQ(recentCount(QStringLiteral("Current Logs directory:")), directoryLinesBefore);
    // The crash reports directory is logged even with files off.
    EXPECT_TRUE(recentContains(QStringLiteral("Current Crash Reports directory: \"%1\"").arg(crashDir)));
    EXPECT_EQ(m_logger->settings(), filesOff);

    // Two missing levels; switching files on creates the whole path.
    const QString nested = logs.path() + QStringLiteral("/a/b");
    const ApplicationLoggerSettings filesOn(false, true, LogLevel::Info, 0, 10, false, QString(), nested);
    m_logger->setSettings(filesOn);
    EXPECT_TRUE(recentContains(QStringLiteral("Logs write to a log files are: ENABLED")));
    EXPECT_TRUE(recentContains(QStringLiteral("Current Logs directory: \"%1\"").arg(nested)));
    EXPECT_EQ(m_logger->logsDir().absolutePath(), nested);
    EXPECT_TRUE(QDir(nested).exists());
}

// A log directory that cannot be used gives way to the default one, and one
// warning says which directory, why, and where the log files go instead.
TEST_F(ApplicationLoggerTest, UnusableLogDirectoryIsNamedInAWarning)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString file = temp.filePath(QStringLiteral("a-file"));
    QFile made(file);
    ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    made.close();
    const QString readOnly = temp.filePath(QStringLiteral("read-only"));
    ASSERT_TRUE(QDir().mkpath(readOnly));
    // The owner may read and enter the directory but not write in it, so creating logs inside it
    // fails unless the process runs as root.
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner));
    // The directory the logger falls back to: the logs subdirectory of the application data
    // location.
    const QString fallback =
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/logs"))
            .absolutePath();

    struct Case
    {
        const char *name;
        QString dir;
        QString reason; // empty: the directory is used
        // True where root's permission override would create the directory anyway; such cases are
        // skipped under effective uid 0.
        bool rootMakesIt = false;
    };
    const QList<Case> cases{
        {"a file", file, QStringLiteral("it is not a directory")},
        {"below a file", file + QStringLiteral("/logs"),
         QStringLiteral("it cannot be created: \"%1\" is not a directory").arg(file)},
        {"in a directory without write permission", readOnly + QStringLiteral("/logs"),
         QStringLiteral("it cannot be created: \"%1\" is not writable").arg(readOnly), true},
        {"a directory to make", temp.filePath(QStringLiteral("new/logs")), QString()},
        // Exists and is a directory, but takes no file, not even from root.
        {"an existing directory that takes no file", unwritableDirectory(),
         QStringLiteral("no file can be created in it")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.rootMakesIt && ::geteuid() == 0)
            continue;
        const int warningsBefore = recentCount(QStringLiteral("Cannot use the log directory"));
        // Files are on with the case's directory and the console is off, so only the recent text
        // shows the outcome.
        m_logger->setSettings(ApplicationLoggerSettings(false, true, LogLevel::Info, 0, 10, false, QString(), c.dir));
        // An empty reason means the directory is used as given; otherwise the fallback is used.
        const QString used = c.reason.isEmpty() ? c.dir : fallback;
        EXPECT_EQ(m_logger->logsDir().absolutePath(), used);
        EXPECT_TRUE(recentContains(QStringLiteral("Current Logs directory: \"%1\"").arg(used)));
        if (c.reason.isEmpty()) {
            EXPECT_EQ(recentCount(QStringLiteral("Cannot use the log directory")), warningsBefore);
            continue;
        }
        EXPECT_EQ(recentCount(QStringLiteral("Cannot use the log directory")), warningsBefore + 1);
        const QString warning = QStringLiteral("Cannot use the log directory \"%1\": %2").arg(c.dir, c.reason);
        const QString destination = QStringLiteral(". Logs go to \"%1\" instead.").arg(fallback);
        // The warning and its destination must appear together on exactly one line.
        const QStringList lines =
            m_logger->recentLogText(-1).split(QStringLiteral("\r\n")).filter(warning).filter(destination);
        ASSERT_EQ(lines.size(), 1) << m_logger->recentLogText(-1).right(800).toStdString();
        EXPECT_TRUE(lines.first().contains(QStringLiteral(" WARNING "))) << lines.first().toStdString();
        // Going back to quiet makes the next case's settings differ from the current ones, so they
        // are applied and logged afresh.
        m_logger->setSettings(quiet());
    }
    // Restores the write permission so that QTemporaryDir can remove the tree.
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// When neither the configured nor the default directory takes a file, one
// warning names both and says where the log goes; no file is written
// anywhere, the current directory included.
TEST_F(ApplicationLoggerTest, NoWritableLogDirectoryIsSaidOnceAndNothingIsWritten)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString file = temp.filePath(QStringLiteral("a-file"));
    QFile made(file);
    ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    made.close();
    // Below a regular file: the default directory cannot be made, even by
    // root. The data location follows the home directory in tests and the
    // data home in the program.
    const QByteArray savedHome = qgetenv("HOME");
    const QByteArray savedDataHome = qgetenv("XDG_DATA_HOME");
    // Restores both variables however the test ends, including through a failed ASSERT.
    const auto restore = qScopeGuard([&] {
        qputenv("HOME", savedHome);
        qputenv("XDG_DATA_HOME", savedDataHome);
    });
    qputenv("HOME", QFile::encodeName(file + QStringLiteral("/home")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(file + QStringLiteral("/data")));
    const QString fallback =
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/logs");
    // Confirms that the redirection took effect: the default directory now lies below a regular
    // file.
    ASSERT_TRUE(fallback.startsWith(file)) << fallback.toStdString();
    // A snapshot of the *.log files in the working directory, used to prove that none is added.
    const QStringList cwdLogsBefore = QDir::current().entryList({QStringLiteral("*.log")}, QDir::Files);

    // An existing directory that takes no file, used as the configured directory.
    const QString configured = unwritableDirectory();
    struct Case
    {
        const char *name;
        QString dir;
        bool toConsole;
        QString expected;
    };
    // The part about the default directory, expected in the warnings of both cases.
    const QString defaultPart =
        QStringLiteral("the default log directory \"%1\": it cannot be created: \"%2\" is not a "
                       "directory.")
            .arg(fallback, file);
    // With a configured directory the warning gives both reasons; without one, only the default
    // directory's reason. The ending depends on the console setting: the standard streams, or the
    // log is not kept.
    const QList<Case> cases{
        {"configured and default", configured, true,
         QStringLiteral("No log file can be written: cannot use the log directory \"%1\": no file can be created in "
                        "it")
             .arg(configured)},
        {"default only", QString(), false, QStringLiteral("No log file can be written: cannot use ") + defaultPart},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int before = recentCount(QStringLiteral("No log file can be written"));
        const int directoryLinesBefore = recentCount(QStringLiteral("Current Logs directory:"));
        const int goLinesBefore = recentCount(QStringLiteral("Logs go to"));
        // Console on or off, the settings differ from the last ones and are logged.
        m_logger->setSettings(
            ApplicationLoggerSettings(c.toConsole, true, LogLevel::Info, 0, 10, false, QString(), c.dir));
        const QString marker = uniqueMarker();
        qInfo().noquote() << "a line after the warning" << marker;

        ASSERT_EQ(recentCount(QStringLiteral("No log file can be written")), before + 1)
            << m_logger->recentLogText(-1).right(800).toStdString();
        const QStringList lines = m_logger->recentLogText(-1)
                                      .split(QStringLiteral("\r\n"))
                                      .filter(QStringLiteral("No log file can be written"));
        // The last matching line, which is the one this case produced.
        const QString line = lines.constLast();
        EXPECT_TRUE(line.contains(QStringLiteral(" WARNING "))) << line.toStdString();
        EXPECT_TRUE(line.contains(c.expected)) << line.toStdString();
        EXPECT_TRUE(line.contains(defaultPart)) << line.toStdString();
        EXPECT_TRUE(line.endsWith(c.toConsole
                                      ? QStringLiteral("The log goes to standard output and standard error only.")
                                      : QStringLiteral("The log is not kept.")))
            << line.toStdString();
        // When no directory is usable, neither a directory line nor a destination line is logged.
        EXPECT_EQ(recentCount(QStringLiteral("Current Logs directory:")), directoryLinesBefore);
        EXPECT_EQ(recentCount(QStringLiteral("Logs go to")), goLinesBefore);
        // logFiles() is empty: no file was created anywhere.
        EXPECT_TRUE(m_logger->logFiles().isEmpty());
        EXPECT_EQ(QDir::current().entryList({QStringLiteral("*.log")}, QDir::Files), cwdLogsBefore);
        m_logger->setSettings(quiet());
    }
}

TEST_F(ApplicationLoggerTest, DirectoriesLieInTheApplicationDataLocation)
{
    const QString appData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    ASSERT_FALSE(appData.isEmpty());
    // The test main points HOME at a temporary directory: nothing lands in the real home.
    EXPECT_TRUE(QDir::homePath().startsWith(QDir::tempPath())) << qPrintable(QDir::homePath());
    EXPECT_TRUE(appData.startsWith(QDir::homePath()));
    EXPECT_EQ(m_logger->logsDir().absolutePath(), QDir(appData + QStringLiteral("/logs")).absolutePath());
    EXPECT_EQ(m_logger->crashReportsDir().absolutePath(), QDir(appData + QStringLiteral("/crash_reports")).absolutePath());
    // The whole returned string must match, so it is a bare file name with no directory part.
    // After "crash-" come two two-digit groups, a four-digit group and three two-digit groups.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^crash-\\d{2}-\\d{2}-\\d{4}-\\d{2}-\\d{2}-\\d{2}\\.log$"))
                    .match(m_logger->crashReportFilePath())
                    .hasMatch())
        << qPrintable(m_logger->crashReportFilePath());
}

TEST_F(ApplicationLoggerTest, CrashMessagesBecomeCrashReportFiles)
{
    // Starts from an empty crash directory so that the count of 2 below is exact.
    m_logger->removeCrashReports();
    ASSERT_TRUE(m_logger->crashReportFiles().isEmpty());

    const QString marker = uniqueMarker();
    // Only critical records of the crash category make reports; the default-category critical
    // record and the crash-category warning make none.
    qCCritical(testCrashCategory).noquote() << "first report\nline two" << marker;
    qCCritical(testCrashCategory).noquote() << "second report" << marker;
    qCritical().noquote() << "not a report" << marker;
    qCWarning(testCrashCategory).noquote() << "not critical" << marker;

    const QFileInfoList files = m_logger->crashReportFiles();
    ASSERT_EQ(files.size(), 2);
    // Two reports written within the same second still get different names; the optional
    // dash-and-digits suffix in the pattern below allows for that.
    EXPECT_NE(files.at(0).fileName(), files.at(1).fileName());
    const QRegularExpression name(QStringLiteral("^crash-\\d{2}-\\d{2}-\\d{4}-\\d{2}-\\d{2}-\\d{2}(-\\d+)?\\.log$"));
    QStringList texts;
    for (const QFileInfo &info : files) {
        EXPECT_TRUE(name.match(info.fileName()).hasMatch()) << qPrintable(info.fileName());
        QFile file(info.absoluteFilePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        texts.append(QString::fromUtf8(file.readAll()));
    }
    // Sorted so the two texts can be checked by index rather than in directory order.
    texts.sort();
    // The header is a fixed request line, a timestamp in weekday-month-day-time-year form, the
    // application name, a possibly empty version and a non-empty platform. Each of these ends with
    // CR LF, and a blank line follows.
    const QRegularExpression header(QStringLiteral(
        "^Please, send this crash report to application manufacturer\\.\r\n\r\n"
        "Timestamp: \\w{3} \\w{3} \\d{1,2} \\d{2}:\\d{2}:\\d{2} \\d{4}\r\n"
        "Application: %1\r\n"
        "Version: [^\r\n]*\r\n"
        "Platform: [^\r\n]+\r\n\r\n")
                                         .arg(QRegularExpression::escape(QCoreApplication::applicationName())));
    for (const QString &text : texts)
        EXPECT_TRUE(header.match(text).hasMatch()) << qPrintable(text);
    // The message follows the header verbatim: its own LF is kept and the marker is joined by a
    // space.
    EXPECT_TRUE(texts.at(0).endsWith(QStringLiteral("\r\n\r\nfirst report\nline two ") + marker));
    EXPECT_TRUE(texts.at(1).endsWith(QStringLiteral("\r\n\r\nsecond report ") + marker));

    // Each report is also a critical line, announced by a debug line with its path.
    EXPECT_EQ(recentCount(QStringLiteral("Wrote new Crash Report by path:")) >= 2, true);
    EXPECT_TRUE(recentContains(QStringLiteral(" CRITICAL ")));
    EXPECT_TRUE(recentContains(QStringLiteral("second report ") + marker));

    // Removal takes every "*.log" in any letter case, and nothing else.
    const QDir dir = m_logger->crashReportsDir();
    QFile upper(dir.filePath(QStringLiteral("OLD.LOG")));
    ASSERT_TRUE(upper.open(QIODevice::WriteOnly));
    upper.close();
    QFile other(dir.filePath(QStringLiteral("keep.txt")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    // OLD.LOG counts alongside the two reports; keep.txt does not count.
    EXPECT_EQ(m_logger->crashReportFiles().size(), 3);
    m_logger->removeCrashReports();
    EXPECT_TRUE(m_logger->crashReportFiles().isEmpty());
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("keep.txt"))));
    // keep.txt survives removal, so it is deleted here by hand.
    QFile::remove(dir.filePath(QStringLiteral("keep.txt")));
}

TEST_F(ApplicationLoggerTest, ConsoleWritesWarningsToStandardErrorAndTheRestToStandardOutput)
{
    QTemporaryFile outFile;
    QTemporaryFile errFile;
    ASSERT_TRUE(outFile.open());
    ASSERT_TRUE(errFile.open());
    const QString marker = uniqueMarker();

    // Flushes first so that nothing buffered before the redirection lands in the temporary files.
    std::fflush(stdout);
    std::fflush(stderr);
    // dup keeps the real streams so that they can be restored afterwards.
    const int savedOut = dup(STDOUT_FILENO);
    const int savedErr = dup(STDERR_FILENO);
    dup2(outFile.handle(), STDOUT_FILENO);
    dup2(errFile.handle(), STDERR_FILENO);
    // Console on, files off and threshold Debug, so all four levels are written.
    m_logger->setSettings(ApplicationLoggerSettings(true, false, LogLevel::Debug, 0, 10, false, QString(), QString()));
    qDebug().noquote() << marker << "debug";
    qInfo().noquote() << marker << "info";
    qWarning().noquote() << marker << "warning";
    qCritical().noquote() << marker << "critical";
    // Switches back to quiet before restoring the streams, so no later line reaches the temporary
    // files.
    m_logger->setSettings(quiet());
    // Flushes what the stdout buffer still holds before pointing the stream back; stderr is
    // unbuffered by default.
    std::fflush(stdout);
    dup2(savedOut, STDOUT_FILENO);
    dup2(savedErr, STDERR_FILENO);
    close(savedOut);
    close(savedErr);

    outFile.seek(0);
    errFile.seek(0);
    const QString out = QString::fromUtf8(outFile.readAll());
    const QString err = QString::fromUtf8(errFile.readAll());
    // A console line holds the time to milliseconds, the level, the function (the gtest body) and
    // the line number, then the message, ended by CR LF.
    const QString lineForm =
        QStringLiteral("\\d{2}:\\d{2}:\\d{2}:\\d{3} %1 [^\r\n]*_Test::TestBody:\\d+ - %2 %3\r\n");
    EXPECT_TRUE(QRegularExpression(lineForm.arg(QStringLiteral("DEBUG"), marker, QStringLiteral("debug"))).match(out).hasMatch())
        << qPrintable(out);
    EXPECT_TRUE(QRegularExpression(lineForm.arg(QStringLiteral("INFO"), marker, QStringLiteral("info"))).match(out).hasMatch());
    EXPECT_TRUE(QRegularExpression(lineForm.arg(QStringLiteral("WARNING"), marker, QStringLiteral("warning"))).match(err).hasMatch())
        << qPrintable(err);
    EXPECT_TRUE(QRegularExpression(lineForm.arg(QStringLiteral("CRITICAL"), marker, QStringLiteral("critical"))).match(err).hasMatch());
    // Each level goes to one stream only: Debug and Info to standard output, Warning and Critical
    // to standard error.
    EXPECT_FALSE(out.contains(QStringLiteral("warning")));
    EXPECT_FALSE(err.contains(QStringLiteral("info")));
}

TEST_F(ApplicationLoggerTest, LinesOfConcurrentThreadsStayWhole)
{
    // 8 threads times 300 lines gives 2400 lines, all under one marker.
    constexpr int kThreads = 8;
    constexpr int kLines = 300;
    const QString marker = uniqueMarker();
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &marker] {
            for (int i = 0; i < kLines; ++i)
                qInfo().noquote() << marker << t << i << "end";
        });
    }
    for (std::thread &thread : threads)
        thread.join();

    const QStringList lines = m_logger->recentLogText(-1).split(QStringLiteral("\r\n"));
    // A line interleaved with another would break this anchored form or change the count below.
    const QRegularExpression whole(QStringLiteral("^\\d{2}:\\d{2}:\\d{2}:\\d{3} INFO .+ - %1 \\d \\d+ end$").arg(marker));
    int count = 0;
    for (const QString &line : lines) {
        if (line.contains(marker)) {
            EXPECT_TRUE(whole.match(line).hasMatch()) << qPrintable(line);
            ++count;
        }
    }
    // Every line of every thread must be present as a whole line, none lost or merged.
    EXPECT_EQ(count, kThreads * kLines);
}
