/*
 * Tests FileHashCalculator end to end. Each test writes a temporary file, runs a calculator over
 * it and, once finished has arrived through the event loop, checks error(), result() and the
 * progress reports. The calculate() helper wraps that sequence and gathers what it saw into a
 * HashRun, and sha1sumOf() gives an independent reference digest from the sha1sum tool. The cases
 * cover whole files and sub-ranges, invalid ranges with their single critical log line, a missing
 * file, restarting a calculator, two calculators sharing turns, and destroying a calculator
 * mid-run while the shared TaskManager is watched.
 */
#include "qtaux/qtaux_core/file_hash_calculator/file_hash_calculator.h"
#include "qtaux/qtaux_core/file_hash_calculator/impl/task_manager.h"

#include "file_hash_test_util.h"
#include "log_capture.h"

#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Upper bound for every wait on a calculator or on the sha1sum process; it must cover the 48 MiB
// file in CalculatorsTakeTurns.
constexpr int kTimeoutMs = 30000;

// Returns the digest that sha1sum prints for path. It returns an empty QString if the process
// fails, times out or exits non-zero, so the caller's comparison fails rather than hangs.
QString sha1sumOf(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("sha1sum"), {path});
    if (!process.waitForFinished(kTimeoutMs) || process.exitCode() != 0)
        return QString();
    // sha1sum prints 40 lowercase hex digits and then the file name; left(40) keeps only the
    // digest, in the same form that QByteArray::toHex() produces.
    return QString::fromLatin1(process.readAllStandardOutput().left(40));
}

// Everything one calculate() call observed: the final error and result, each progress(done, total)
// pair in arrival order, and how many times finished fired, so callers can catch a missing or a
// doubled finish.
struct HashRun
{
    FileHashCalculatorError error;
    QByteArray result;
    QList<QPair<qint64, qint64>> progress;
    int finishedCount = 0;
};

// Runs one calculation to its end.
HashRun calculate(const QString &path, qint64 startPos, qint64 endPos,
              QCryptographicHash::Algorithm algorithm = QCryptographicHash::Sha1)
{
    HashRun run;
    // The calculator lives only inside this function, while the lambdas capture run, which
    // outlives it.
    FileHashCalculator calculator(algorithm, path, startPos, endPos);
    QObject::connect(&calculator, &FileHashCalculator::progress,
                     [&](qint64 done, qint64 total) { run.progress.append({done, total}); });
    QObject::connect(&calculator, &FileHashCalculator::finished, [&] { ++run.finishedCount; });
    // start() returns at once; the signals are delivered while qWaitFor spins the event loop.
    calculator.start();
    // The callers check what arrived; a run that never finishes shows there.
    static_cast<void>(QTest::qWaitFor([&] { return run.finishedCount > 0; }, kTimeoutMs));
    // A short extra spin lets any late second finished or progress signal arrive, so a caller's
    // finishedCount == 1 check also catches duplicates.
    QTest::qWait(20);
    run.error = calculator.error();
    run.result = calculator.result();
    return run;
}

// Counts the critical lines produced by range validation: those starting with "Invalid m_" plus
// the exact "m_endPos < m_currentPos" line. Callers expect exactly one, so a range error that is
// logged twice, or by two checks, shows up.
int rangeMessageCount(const LogCapture &log)
{
    int count = 0;
    for (const LogCapture::Entry &entry : log.entries()) {
        if (entry.type == QtCriticalMsg
            && (entry.message.startsWith(QLatin1String("Invalid m_")) || entry.message == QLatin1String("m_endPos < m_currentPos")))
            ++count;
    }
    return count;
}

} // namespace

TEST(FileHashCalculator, WholeFileHashEqualsSha1sum)
{
    // The test is skipped, not failed, where the reference tool is absent.
    if (QStandardPaths::findExecutable(QStringLiteral("sha1sum")).isEmpty())
        GTEST_SKIP() << "sha1sum is not installed";
    QTemporaryDir dir;
    // Sizes 0 and 1 are the empty and single-byte edge cases; 3 MiB + 1 leaves a one-byte tail
    // after the whole-MiB turns that CalculatorsTakeTurns counts.
    for (qint64 size : {qint64(0), qint64(1), qint64(3 * 1024 * 1024 + 1)}) {
        SCOPED_TRACE(size);
        const QString path = dir.filePath(QStringLiteral("data-%1").arg(size));
        ASSERT_TRUE(writeFile(path, patternBytes(size)));

        const HashRun run = calculate(path, 0, -1);
        ASSERT_EQ(run.finishedCount, 1);
        EXPECT_EQ(run.error, FileHashCalculatorError::NoError);
        EXPECT_EQ(QString::fromLatin1(run.result.toHex()), sha1sumOf(path));
        ASSERT_FALSE(run.progress.isEmpty());
        // Even an empty file must report progress once, as (0, 0).
        EXPECT_EQ(run.progress.last(), qMakePair(size, size));
    }
}

TEST(FileHashCalculator, RangesOfTheFile)
{
    QTemporaryDir dir;
    // 2 MiB + 7 bytes lets ranges cross turn boundaries and end off a boundary.
    const qint64 size = 2 * 1024 * 1024 + 7;
    const QByteArray data = patternBytes(size);
    const QString path = dir.filePath(QStringLiteral("data"));
    ASSERT_TRUE(writeFile(path, data));

    struct Case
    {
        const char *name;
        qint64 start;
        qint64 end;
    };
    const Case cases[] = {
        {"whole file", 0, -1},
        {"whole file by size", 0, size},
        {"inner range", 10, 20},
        {"range across steps", 1000, size - 1000},
        {"from an offset to the end", 1024 * 1024 + 3, -1},
        {"empty range", 5, 5},
        {"empty range at the end", size, size},
        {"empty range at the end by -1", size, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // -1 stands for the file size. For example, "from an offset to the end" gives end = size,
        // so the expected hash covers data.mid(1048579, size - 1048579).
        const qint64 end = c.end == -1 ? size : c.end;
        const HashRun run = calculate(path, c.start, c.end, QCryptographicHash::Sha256);
        EXPECT_EQ(run.error, FileHashCalculatorError::NoError);
        // For the empty ranges, mid() yields an empty array whose digest is the hash of empty
        // input, so a valid 32-byte result is expected, not an empty one.
        EXPECT_EQ(run.result, QCryptographicHash::hash(data.mid(c.start, end - c.start), QCryptographicHash::Sha256));
        // The final report counts the range like the others do.
        ASSERT_FALSE(run.progress.isEmpty());
        EXPECT_EQ(run.progress.last(), qMakePair(end - c.start, end - c.start));
    }
}

// Each invalid range must end with one finished, RangeIsOutOfBoundsError, an empty result and
// exactly one validation line with the given text. An end of -1 is accepted and a start of -1 is
// not.
TEST(FileHashCalculator, RangeOutOfBoundsFailsWithOneCriticalLine)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data"));
    ASSERT_TRUE(writeFile(path, patternBytes(10)));

    struct Case
    {
        const char *name;
        qint64 start;
        qint64 end;
        const char *message;
    };
    const Case cases[] = {
        {"negative start", -1, -1, "Invalid m_startPos= -1 ; m_fileSize= 10"},
        {"start beyond size", 11, -1, "Invalid m_startPos= 11 ; m_fileSize= 10"},
        {"end beyond size", 0, 11, "Invalid m_endPos= 11 ; m_startPos= 0 , m_fileSize= 10"},
        {"end below start", 5, 4, "Invalid m_endPos= 4 ; m_startPos= 5 , m_fileSize= 10"},
        {"end below -1", 0, -2, "Invalid m_endPos= -2 ; m_startPos= 0 , m_fileSize= 10"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        const HashRun run = calculate(path, c.start, c.end);
        EXPECT_EQ(run.finishedCount, 1);
        EXPECT_EQ(run.error, FileHashCalculatorError::RangeIsOutOfBoundsError);
        EXPECT_TRUE(run.result.isEmpty());
        EXPECT_EQ(rangeMessageCount(log), 1);
        EXPECT_TRUE(log.contains(QtCriticalMsg, QString::fromLatin1(c.message))) << log.messages().join('\n').toStdString();
    }
}

// The missing file is detected before any reading, so not even a final progress report is
// expected.
TEST(FileHashCalculator, MissingFileFailsWithNoSuchFileError)
{
    QTemporaryDir dir;
    const HashRun run = calculate(dir.filePath(QStringLiteral("missing")), 0, -1);
    EXPECT_EQ(run.finishedCount, 1);
    EXPECT_EQ(run.error, FileHashCalculatorError::NoSuchFileError);
    EXPECT_EQ(run.error.name(), QStringLiteral("NoSuchFileError"));
    EXPECT_TRUE(run.result.isEmpty());
    EXPECT_TRUE(run.progress.isEmpty());
}

TEST(FileHashCalculator, SecondStartWhileRunningIsRefusedAndStartAfterFinishedRunsAgain)
{
    QTemporaryDir dir;
    const QByteArray data = patternBytes(8 * 1024 * 1024);
    const QString path = dir.filePath(QStringLiteral("data"));
    ASSERT_TRUE(writeFile(path, data));
    const QByteArray expected = QCryptographicHash::hash(data, QCryptographicHash::Sha1);

    LogCapture log;
    FileHashCalculator calculator(QCryptographicHash::Sha1, path, 0, -1);
    QSignalSpy finished(&calculator, &FileHashCalculator::finished);
    calculator.start();
    // The second call comes while the first run is active and must be refused with a single
    // "Already started;" line.
    calculator.start();
    EXPECT_EQ(log.count(QStringLiteral("Already started;")), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 1; }, kTimeoutMs));
    // Waiting past the first finish gives a second finish from the refused start time to appear
    // and be counted.
    QTest::qWait(100);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(calculator.result(), expected);

    // A failed run in between: the next run starts from scratch.
    ASSERT_TRUE(appendToFile(path, "x"));
    calculator.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 2; }, kTimeoutMs));
    EXPECT_EQ(calculator.error(), FileHashCalculatorError::NoError);
    EXPECT_EQ(calculator.result(), QCryptographicHash::hash(data + "x", QCryptographicHash::Sha1));
    // Still one line: the restart after finishing is not refused.
    EXPECT_EQ(log.count(QStringLiteral("Already started;")), 1);
}

TEST(FileHashCalculator, CalculatorsTakeTurns)
{
    QTemporaryDir dir;
    const QByteArray big = patternBytes(48 * 1024 * 1024);
    const QByteArray small = patternBytes(3 * 1024 * 1024 + 1);
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("big")), big));
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("small")), small));

    FileHashCalculator bigCalculator(QCryptographicHash::Sha1, dir.filePath(QStringLiteral("big")), 0, -1);
    FileHashCalculator smallCalculator(QCryptographicHash::Sha1, dir.filePath(QStringLiteral("small")), 0, -1);
    QStringList finishOrder;
    QObject::connect(&bigCalculator, &FileHashCalculator::finished, [&] { finishOrder.append("big"); });
    QObject::connect(&smallCalculator, &FileHashCalculator::finished, [&] { finishOrder.append("small"); });
    bigCalculator.start();
    // Both calculators are started before either gets a turn, so they are queued together.
    smallCalculator.start();

    ASSERT_TRUE(QTest::qWaitFor([&] { return finishOrder.size() == 2; }, kTimeoutMs));
    // The small file needs 4 turns, the big one 48: started second, it still ends first.
    EXPECT_EQ(finishOrder, (QStringList{"small", "big"}));
    EXPECT_EQ(bigCalculator.result(), QCryptographicHash::hash(big, QCryptographicHash::Sha1));
    EXPECT_EQ(smallCalculator.result(), QCryptographicHash::hash(small, QCryptographicHash::Sha1));
}

// Destroys a calculator at once and after 20 ms of running. Each time its task must leave the
// shared TaskManager and finished must never fire; the run ends with two "Deleted" lines.
TEST(FileHashCalculator, DestroyedWhileRunningAbandonsTheTask)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data"));
    ASSERT_TRUE(writeFile(path, patternBytes(32 * 1024 * 1024)));
    auto *manager = qtaux_core_file_hash_calculator_impl::TaskManager::instance();
    // Tasks from earlier tests may still be draining; starting from an empty manager means a later
    // taskCount() of 0 reflects only this test.
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager->taskCount() == 0; }, kTimeoutMs));

    LogCapture log;
    for (int delayMs : {0, 20}) {
        SCOPED_TRACE(delayMs);
        bool signalled = false;
        auto calculator = std::make_unique<FileHashCalculator>(QCryptographicHash::Sha1, path, 0, -1);
        QObject::connect(calculator.get(), &FileHashCalculator::finished, [&] { signalled = true; });
        calculator->start();
        QTest::qWait(delayMs);
        calculator.reset();
        ASSERT_TRUE(QTest::qWaitFor([&] { return manager->taskCount() == 0; }, kTimeoutMs));
        QTest::qWait(50);
        EXPECT_FALSE(signalled);
    }
    // One line per destroyed calculator, two in all; it is waited for rather than checked at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return log.count(QStringLiteral("Deleted")) == 2; }, kTimeoutMs));
}
