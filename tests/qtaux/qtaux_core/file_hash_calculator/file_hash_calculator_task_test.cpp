/*
 * Drives FileHashCalculatorTask by calling onService by hand, one step per call, over a file of 3
 * MiB plus one byte in a temporary directory. The task reports through its progress and finished
 * signals, which QSignalSpy records; finished carries the error as an int and the hash bytes,
 * empty on failure. Tests cover finishing on a whole file, changes to the file between steps,
 * interruption, paced progress over a range starting at an offset, and a path that is not a
 * readable file.
 */
#include "qtaux/qtaux_core/file_hash_calculator/impl/file_hash_calculator_task.h"

#include "file_hash_test_util.h"

#include <QtCore/QDateTime>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using qtaux_core_file_hash_calculator_impl::FileHashCalculatorTask;

namespace {

// The steps of a task, driven by hand in the test thread.
class FileHashCalculatorTaskTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("data"));
        m_data = patternBytes(3 * 1024 * 1024 + 1);
        ASSERT_TRUE(writeFile(m_path, m_data));
    }

    QTemporaryDir m_dir;
    QString m_path;
    QByteArray m_data;
};

} // namespace

TEST_F(FileHashCalculatorTaskTest, ThreeMebibytesAndOneByteTakeFourSteps)
{
    // With start 0 and -1, the expected hash below is that of the whole file.
    FileHashCalculatorTask task(QCryptographicHash::Sha1, m_path, 0, -1);
    QSignalSpy finished(&task, &FileHashCalculatorTask::finished);
    int steps = 0;
    // Capped at 100 so a task that never finishes fails the count instead of hanging.
    while (!task.isFinished() && steps < 100) {
        task.onService();
        ++steps;
    }
    EXPECT_EQ(steps, 4);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished[0][0].toInt(), int(FileHashCalculatorError::NoError));
    EXPECT_EQ(finished[0][1].toByteArray(), QCryptographicHash::hash(m_data, QCryptographicHash::Sha1));
    // Nothing more once finished.
    task.onService();
    EXPECT_EQ(finished.count(), 1);
}

TEST_F(FileHashCalculatorTaskTest, FileChangedBetweenStepsEndsTheTask)
{
    enum Change { Append, Truncate, Touch, Delete };
    const struct
    {
        Change change;
        FileHashCalculatorError expected;
    } cases[] = {
        {Append, FileHashCalculatorError::FileModifiedDuringProcessingError},
        {Truncate, FileHashCalculatorError::FileModifiedDuringProcessingError},
        {Touch, FileHashCalculatorError::FileModifiedDuringProcessingError},
        {Delete, FileHashCalculatorError::FileDeletedDuringProcessingError},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.change));
        // Rewritten for each case, which also recreates the file after Delete.
        ASSERT_TRUE(writeFile(m_path, m_data));
        FileHashCalculatorTask task(QCryptographicHash::Sha1, m_path, 0, -1);
        QSignalSpy finished(&task, &FileHashCalculatorTask::finished);
        // One step leaves the task unfinished, so the change falls between two steps.
        task.onService();
        ASSERT_FALSE(task.isFinished());

        switch (c.change) {
        case Append:
            ASSERT_TRUE(appendToFile(m_path, "more"));
            break;
        case Truncate:
            ASSERT_TRUE(QFile::resize(m_path, 1024));
            break;
        // Size and content stay the same and only the modification time moves back a minute, yet
        // the task must still report a modification.
        case Touch: {
            QFile file(m_path);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            const QDateTime modified = file.fileTime(QFileDevice::FileModificationTime);
            ASSERT_TRUE(file.setFileTime(modified.addSecs(-60), QFileDevice::FileModificationTime));
            break;
        }
        case Delete:
            ASSERT_TRUE(QFile::remove(m_path));
            break;
        }
        task.onService();
        ASSERT_TRUE(task.isFinished());
        EXPECT_EQ(task.error(), c.expected);
        ASSERT_EQ(finished.count(), 1);
        // A failed task finishes with an empty hash.
        EXPECT_TRUE(finished[0][1].toByteArray().isEmpty());
    }
}

TEST_F(FileHashCalculatorTaskTest, InterruptedTaskFinishesAtItsNextStep)
{
    FileHashCalculatorTask task(QCryptographicHash::Sha1, m_path, 0, -1);
    QSignalSpy finished(&task, &FileHashCalculatorTask::finished);
    task.onService();
    // Set between steps, the flag is seen at the next onService, which finishes at once with no
    // hash.
    task.interruptedFlag()->store(true);
    task.onService();
    ASSERT_TRUE(task.isFinished());
    EXPECT_EQ(task.error(), FileHashCalculatorError::InterruptedError);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_TRUE(finished[0][1].toByteArray().isEmpty());
}

TEST_F(FileHashCalculatorTaskTest, ProgressIsPacedAndCountsTheRange)
{
    // Five full steps of data with the range starting at byte 1000, so total is 5 × kMaxStepBytes
    // − 1000.
    const QByteArray data = patternBytes(5 * FileHashCalculatorTask::kMaxStepBytes);
    ASSERT_TRUE(writeFile(m_path, data));
    const qint64 start = 1000;
    FileHashCalculatorTask task(QCryptographicHash::Sha1, m_path, start, -1);
    QSignalSpy progress(&task, &FileHashCalculatorTask::progress);
    task.onService();
    // Within the first 500 ms nothing is reported.
    EXPECT_EQ(progress.count(), 0);
    QTest::qWait(FileHashCalculatorTask::kProgressIntervalMs + 50);
    task.onService();
    ASSERT_EQ(progress.count(), 1);
    const qint64 total = data.size() - start;
    // Two steps of kMaxStepBytes have been hashed when the interval passes, and the done count
    // runs from start, not from byte 0.
    EXPECT_EQ(progress[0][0].toLongLong(), 2 * FileHashCalculatorTask::kMaxStepBytes);
    EXPECT_EQ(progress[0][1].toLongLong(), total);
    // The next report is due 500 ms later.
    task.onService();
    EXPECT_EQ(progress.count(), 1);
    // The remaining 2 × kMaxStepBytes − 1000 bytes take two more steps; the last report has done
    // equal to total.
    while (!task.isFinished())
        task.onService();
    ASSERT_EQ(progress.count(), 2);
    EXPECT_EQ(progress[1][0].toLongLong(), total);
    EXPECT_EQ(progress[1][1].toLongLong(), total);
}

TEST_F(FileHashCalculatorTaskTest, UnreadableFileFailsWithFileReadError)
{
    // A directory exists but cannot be read as a file.
    FileHashCalculatorTask task(QCryptographicHash::Sha1, m_dir.path(), 0, -1);
    QSignalSpy finished(&task, &FileHashCalculatorTask::finished);
    // The first step already ends the task.
    task.onService();
    ASSERT_TRUE(task.isFinished());
    EXPECT_EQ(task.error(), FileHashCalculatorError::FileReadError);
}
