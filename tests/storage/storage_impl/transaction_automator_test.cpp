#include "log_capture.h"
#include "pool_test_fixture.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace storage_test;

namespace {

using TransactionAutomatorTest = PoolTest;

void expectWhere(const StorageException &exception, const char *whereName)
{
    EXPECT_TRUE(exception.where().startsWith(QString::fromUtf8(whereName) + QLatin1Char(':')))
        << exception.where().toStdString();
}

// BEGIN refused by the database: reported, nothing lingers, the next write works.
TEST_F(TransactionAutomatorTest, FailedBeginIsReportedAndTheNextWriteBeginsAgain)
{
    {
        TransactionDenier denier(m_database.get());
        denier.deny(QStringLiteral("BEGIN"));
        LogCapture log;
        try {
            insertItem(1);
            FAIL() << "no exception";
        } catch (const StorageException &exception) {
            EXPECT_EQ(exception.what(), QStringLiteral("authorization denied"));
            expectWhere(exception, "storage_impl::TransactionAutomator::ensureTransaction");
        }
        EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("authorization denied")));
        EXPECT_FALSE(automator()->isTransactionOpen());
        EXPECT_FALSE(m_database->isInTransaction());
        pumpBriefly();
        EXPECT_EQ(commits(), 0);
    }
    EXPECT_TRUE(m_lostReasons.isEmpty()) << "nothing had been written";
    insertItem(2);
    ASSERT_TRUE(finishPass(automator()));
    EXPECT_EQ(committedCount("ITEM"), 1);
}

// BEGIN inside a transaction begun behind the automator's back: that
// transaction is rolled back (and its loss reported) instead of swallowing
// every later pass.
TEST_F(TransactionAutomatorTest, FailedBeginInsideAForeignTransactionRollsItBack)
{
    ASSERT_FALSE(m_database->exec("BEGIN; INSERT INTO ITEM VALUES (50, 'foreign')").isError());
    try {
        insertItem(1);
        FAIL() << "no exception";
    } catch (const StorageException &exception) {
        EXPECT_EQ(exception.what(), QStringLiteral("SQL logic error"));
    }
    EXPECT_FALSE(m_database->isInTransaction());
    EXPECT_EQ(m_trace->count(QStringLiteral("ROLLBACK")), 1);
    EXPECT_EQ(m_lostReasons, QStringList{QStringLiteral("SQL logic error")});

    insertItem(2);
    ASSERT_TRUE(finishPass(automator()));
    EXPECT_EQ(committedCount("ITEM"), 1);
}

struct CommitFailureCase
{
    const char *name;
    QString expectedText;
    // Prepares the failure after the pass's valid write.
    std::function<void(PoolTest &, TransactionDenier &)> arrange;

    friend void PrintTo(const CommitFailureCase &c, std::ostream *out) { *out << c.name; }
};

class CommitFailureTest : public PoolTest, public testing::WithParamInterface<CommitFailureCase>
{
};

// A COMMIT that fails when the timer fires: logged at critical level (no
// exception crosses the event loop), rolled back, reported as lost writes,
// and the next pass works normally.
TEST_P(CommitFailureTest, FailedCommitIsRolledBackReportedAndTheNextPassWorks)
{
    TransactionDenier denier(m_database.get());
    insertItem(1);
    GetParam().arrange(*this, denier);

    int committedSignals = 0;
    QObject::connect(automator(), &storage_impl::TransactionAutomator::transactionCommitted, automator(),
                     [&] { ++committedSignals; });
    LogCapture log;
    ASSERT_TRUE(finishPass(automator()));
    EXPECT_EQ(committedSignals, 0) << "a failed COMMIT is never reported as done";
    const QString text = GetParam().expectedText;
    EXPECT_TRUE(log.contains(QtCriticalMsg, text));
    EXPECT_TRUE(log.contains(QtCriticalMsg,
                             QStringLiteral("StorageException at storage_impl::TransactionAutomator::commitTransaction:")));
    EXPECT_EQ(m_lostReasons, QStringList{text});
    EXPECT_FALSE(m_database->isInTransaction());
    EXPECT_EQ(visibleItemCount(), 0);

    denier.allowAll();
    insertItem(2);
    ASSERT_TRUE(finishPass(automator()));
    EXPECT_EQ(committedCount("ITEM"), 1);
    EXPECT_EQ(committedCount("LINK"), 0);
    EXPECT_EQ(m_lostReasons.size(), 1);
    EXPECT_EQ(committedSignals, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommitFailureTest,
    testing::Values(
        // A deferred foreign key is checked by COMMIT, which then leaves the
        // transaction open.
        CommitFailureCase{"deferredConstraint", QStringLiteral("constraint failed"),
                          [](PoolTest &test, TransactionDenier &) { test.write(insertLinkSql, 1, 999); }},
        CommitFailureCase{"commitRefused", QStringLiteral("authorization denied"),
                          [](PoolTest &, TransactionDenier &denier) { denier.deny(QStringLiteral("COMMIT")); }}),
    [](const testing::TestParamInfo<CommitFailureCase> &info) { return std::string(info.param.name); });

// The commit is reported once per pass that wrote, when its writes can be
// read by another connection; a pass that only reads reports nothing.
TEST_F(TransactionAutomatorTest, CommitIsReportedOnceItsWritesAreInTheFile)
{
    QList<qint64> committedAtSignal;
    QObject::connect(automator(), &storage_impl::TransactionAutomator::transactionCommitted, automator(), [&] {
        EXPECT_FALSE(automator()->isTransactionOpen());
        committedAtSignal.append(committedCount("ITEM"));
    });
    EXPECT_FALSE(automator()->isTransactionOpen());
    insertItem(1);
    insertItem(2);
    EXPECT_TRUE(automator()->isTransactionOpen());
    EXPECT_TRUE(committedAtSignal.isEmpty());
    ASSERT_TRUE(finishPass(automator()));
    EXPECT_EQ(committedAtSignal, QList<qint64>{2});

    EXPECT_EQ(visibleItemCount(), 2);
    pumpBriefly();
    EXPECT_EQ(committedAtSignal.size(), 1) << "a pass that only reads commits nothing";

    insertItem(3);
    automator()->commitTransaction();
    EXPECT_EQ(committedAtSignal, (QList<qint64>{2, 3}));
}

// The commit is queued to the event loop, not left to a timer: delivering the
// posted events is enough, however little time has passed.
TEST_F(TransactionAutomatorTest, CommitRunsWithThePostedEventsAfterThePass)
{
    insertItem(1);
    ASSERT_TRUE(automator()->isTransactionOpen());
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(automator()->isTransactionOpen());
    EXPECT_EQ(committedCount("ITEM"), 1);
    EXPECT_EQ(commits(), 1);
}

TEST_F(TransactionAutomatorTest, ExplicitCommitThrowsAfterRollingBack)
{
    insertItem(1);
    write(insertLinkSql, 1, 999);
    try {
        automator()->commitTransaction();
        FAIL() << "no exception";
    } catch (const StorageException &exception) {
        EXPECT_EQ(exception.what(), QStringLiteral("constraint failed"));
        expectWhere(exception, "storage_impl::TransactionAutomator::commitTransaction");
    }
    EXPECT_FALSE(automator()->isTransactionOpen());
    EXPECT_FALSE(m_database->isInTransaction());
    EXPECT_EQ(m_lostReasons.size(), 1);
    automator()->commitTransaction(); // nothing open: nothing happens
    EXPECT_EQ(m_lostReasons.size(), 1);
}

TEST_F(TransactionAutomatorTest, CommitFailingInTheDestructorIsLoggedNotThrown)
{
    insertItem(1);
    write(insertLinkSql, 1, 999);
    LogCapture log;
    EXPECT_NO_THROW(m_pool.reset());
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("constraint failed")));
    EXPECT_EQ(m_lostReasons, QStringList{QStringLiteral("constraint failed")});
    EXPECT_FALSE(m_database->isInTransaction());
    EXPECT_EQ(committedCount("ITEM"), 0);
    // Statements finalized and no transaction left: the file closes cleanly.
    m_trace.reset();
    log.clear();
    m_database->close();
    EXPECT_TRUE(log.messages().isEmpty());
}

// A full disk (simulated with max_page_count) makes SQLite roll back the
// whole transaction by itself. The loss is reported, later writes of the same
// pass go into a new transaction, and nothing is committed half.
TEST_F(TransactionAutomatorTest, FullDiskLosesThePassAndTheStorageRecovers)
{
    const qint64 pages = queryInt(m_database.get(), "PRAGMA page_count");
    ASSERT_GT(pages, 0);
    ASSERT_FALSE(m_database->exec("PRAGMA max_page_count = " + QByteArray::number(pages + 3)).isError());

    const QString bigName(3000, QLatin1Char('x'));
    int written = 0;
    {
        LogCapture log;
        try {
            for (; written < 100; ++written)
                write(insertItemSql, written + 1, bigName);
            FAIL() << "the disk never filled";
        } catch (const StorageException &exception) {
            EXPECT_EQ(exception.what(), QStringLiteral("database or disk is full"));
        }
        EXPECT_GT(written, 0);
        // A caller whose write failed can have the loss reported at once.
        EXPECT_TRUE(automator()->reportLostTransaction());
        EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("The transaction was rolled back by SQLite")));
    }
    EXPECT_EQ(m_lostReasons, QStringList{QStringLiteral("The transaction was rolled back by SQLite")});
    EXPECT_FALSE(automator()->reportLostTransaction());

    ASSERT_FALSE(m_database->exec("PRAGMA max_page_count = 1000000").isError());
    write(insertItemSql, 500, QStringLiteral("after"));
    EXPECT_EQ(begins(), 2);
    ASSERT_TRUE(finishPass(automator()));
    EXPECT_EQ(commits(), 1);
    EXPECT_EQ(committedCount("ITEM"), 1);
    EXPECT_EQ(m_lostReasons.size(), 1);
}

// SQLite ending the transaction behind the automator's back is noticed at
// the end of the pass: no COMMIT is run, the loss is reported.
TEST_F(TransactionAutomatorTest, TransactionEndedBehindTheAutomatorIsReportedAtTheEndOfThePass)
{
    insertItem(1);
    ASSERT_FALSE(m_database->exec("ROLLBACK").isError());
    LogCapture log;
    ASSERT_TRUE(finishPass(automator()));
    EXPECT_EQ(commits(), 0);
    EXPECT_EQ(m_lostReasons.size(), 1);
    EXPECT_FALSE(log.contains(QStringLiteral("StorageException")));
}

// An unwritable file (made immutable after opening): the COMMIT fails with an
// I/O error; once the file is writable again the storage goes on.
TEST_F(TransactionAutomatorTest, UnwritableFileFailsTheCommitAndTheStorageRecovers)
{
    const int fd = ::open(QFile::encodeName(m_file.path()).constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    auto setImmutable = [fd](bool immutable) {
        int flags = 0;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0)
            return false;
        flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        return ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    };
    insertItem(1);
    if (!setImmutable(true)) {
        ::close(fd);
        GTEST_SKIP() << "cannot make the file immutable here (needs CAP_LINUX_IMMUTABLE)";
    }
    LogCapture log;
    const bool finished = finishPass(automator());
    const bool restored = setImmutable(false);
    ::close(fd);
    ASSERT_TRUE(restored);
    ASSERT_TRUE(finished);
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("disk I/O error")));
    EXPECT_EQ(m_lostReasons.size(), 1);
    EXPECT_FALSE(m_database->isInTransaction());

    insertItem(2);
    ASSERT_TRUE(finishPass(automator()));
    EXPECT_EQ(committedCount("ITEM"), 1);
    EXPECT_EQ(visibleItemCount(), 1);
}

TEST_F(TransactionAutomatorTest, RollbackToASavepointUndoesOnlyTheWritesAfterIt)
{
    insertItem(1);
    const qint64 savepoint = automator()->setSavepoint();
    EXPECT_GT(savepoint, 0);
    insertItem(2);
    insertItem(3);
    automator()->rollbackToSavepoint(savepoint);
    EXPECT_EQ(visibleItemCount(), 1);
    insertItem(4);
    ASSERT_TRUE(finishPass(automator()));
    EXPECT_EQ(begins(), 1);
    EXPECT_EQ(commits(), 1);
    EXPECT_EQ(committedCount("ITEM"), 2);
    EXPECT_TRUE(m_lostReasons.isEmpty());
}

TEST_F(TransactionAutomatorTest, ReleasedSavepointKeepsItsWrites)
{
    const qint64 savepoint = automator()->setSavepoint();
    insertItem(1); // begins the pass's transaction and sets the mark
    EXPECT_EQ(begins(), 1);
    automator()->releaseSavepoint(savepoint);
    EXPECT_TRUE(m_database->isInTransaction()) << "a release must not commit the pass";
    EXPECT_EQ(committedCount("ITEM"), 0);
    ASSERT_TRUE(finishPass(automator()));
    EXPECT_EQ(committedCount("ITEM"), 1);
}

TEST_F(TransactionAutomatorTest, NestedSavepointsRollBackInnerMarksWithTheOuter)
{
    const qint64 outer = automator()->setSavepoint();
    insertItem(1);
    const qint64 inner = automator()->setSavepoint();
    EXPECT_NE(inner, outer);
    insertItem(2);
    automator()->releaseSavepoint(inner);
    automator()->rollbackToSavepoint(outer);
    EXPECT_EQ(visibleItemCount(), 0);

    LogCapture log;
    automator()->rollbackToSavepoint(inner); // removed with the outer mark
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Savepoint is not open:")));
    EXPECT_TRUE(m_database->isInTransaction());
    ASSERT_TRUE(finishPass(automator()));
    EXPECT_EQ(committedCount("ITEM"), 0);
}

TEST_F(TransactionAutomatorTest, SavepointsEndWithThePassTransaction)
{
    const qint64 savepoint = automator()->setSavepoint();
    insertItem(1);
    ASSERT_TRUE(finishPass(automator()));
    LogCapture log;
    EXPECT_NO_THROW(automator()->rollbackToSavepoint(savepoint));
    EXPECT_NO_THROW(automator()->releaseSavepoint(savepoint));
    EXPECT_EQ(log.count(QStringLiteral("Savepoint is not open:")), 2);
    EXPECT_FALSE(automator()->isTransactionOpen());
    EXPECT_EQ(committedCount("ITEM"), 1);
}

// Refused ROLLBACK TO or RELEASE: the whole pass is rolled back rather than
// half committed, the loss reported, and the storage goes on.
TEST_F(TransactionAutomatorTest, RefusedSavepointRollbackOrReleaseRollsBackThePass)
{
    struct Case
    {
        QString denied;
        bool rollBack;
        const char *whereName;
    };
    const Case cases[] = {
        {QStringLiteral("SAVEPOINT ROLLBACK"), true, "storage_impl::TransactionAutomator::rollbackToSavepoint"},
        {QStringLiteral("SAVEPOINT RELEASE"), false, "storage_impl::TransactionAutomator::releaseSavepoint"},
    };
    // A pass that sets, rolls back to and releases a mark first, so that the
    // refusals below meet statements that have run before.
    {
        const qint64 warmUp = automator()->setSavepoint();
        insertItem(100);
        automator()->rollbackToSavepoint(warmUp);
        const qint64 kept = automator()->setSavepoint();
        automator()->releaseSavepoint(kept);
        ASSERT_TRUE(finishPass(automator()));
        ASSERT_EQ(committedCount("ITEM"), 0);
    }
    qint64 nextId = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.denied.toStdString());
        m_lostReasons.clear();
        insertItem(nextId++);
        const qint64 savepoint = automator()->setSavepoint();
        insertItem(nextId++);
        {
            TransactionDenier denier(m_database.get());
            denier.deny(c.denied);
            try {
                if (c.rollBack)
                    automator()->rollbackToSavepoint(savepoint);
                else
                    automator()->releaseSavepoint(savepoint);
                FAIL() << "no exception";
            } catch (const StorageException &exception) {
                EXPECT_EQ(exception.what(), QStringLiteral("authorization denied"));
                expectWhere(exception, c.whereName);
            }
        }
        EXPECT_EQ(m_lostReasons.size(), 1);
        EXPECT_FALSE(m_database->isInTransaction());
        EXPECT_FALSE(automator()->isTransactionOpen());
        ASSERT_TRUE(finishPass(automator()));
        EXPECT_EQ(committedCount("ITEM"), 0);
    }
    insertItem(nextId++);
    ASSERT_TRUE(finishPass(automator()));
    EXPECT_EQ(committedCount("ITEM"), 1);
}

// Marks nest as deep as operations call each other; every depth keeps,
// rolls back and releases the same way, and a mark named by its depth in one
// pass is a different mark in the next.
TEST_F(TransactionAutomatorTest, DeeplyNestedMarksRollBackAndReleaseByTheirOwnWrites)
{
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        QList<qint64> marks;
        for (qint64 i = 1; i <= 12; ++i) {
            marks.append(automator()->setSavepoint());
            insertItem(pass * 100 + i);
        }
        automator()->rollbackToSavepoint(marks.at(9)); // undoes items 10 to 12
        EXPECT_EQ(visibleItemCount(), pass + 9);
        automator()->releaseSavepoint(marks.at(2)); // keeps 3 to 9, removes marks 3 to 10
        {
            LogCapture log;
            automator()->rollbackToSavepoint(marks.at(4));
            EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Savepoint is not open:")));
        }
        EXPECT_EQ(visibleItemCount(), pass + 9);
        automator()->rollbackToSavepoint(marks.at(1)); // undoes items 2 to 9
        EXPECT_EQ(visibleItemCount(), pass + 1);
        automator()->releaseSavepoint(marks.at(0));
        ASSERT_TRUE(finishPass(automator()));
        EXPECT_EQ(committedCount("ITEM"), pass + 1);
    }
    EXPECT_TRUE(m_lostReasons.isEmpty());
}

TEST_F(TransactionAutomatorTest, RefusedSavepointThrowsAndLeavesThePassIntact)
{
    insertItem(1);
    {
        TransactionDenier denier(m_database.get());
        denier.deny(QStringLiteral("SAVEPOINT BEGIN"));
        try {
            automator()->setSavepoint();
            FAIL() << "no exception";
        } catch (const StorageException &exception) {
            EXPECT_EQ(exception.what(), QStringLiteral("authorization denied"));
            expectWhere(exception, "storage_impl::TransactionAutomator::setSavepoint");
        }
    }
    insertItem(2);
    ASSERT_TRUE(finishPass(automator()));
    EXPECT_EQ(committedCount("ITEM"), 2);
    EXPECT_TRUE(m_lostReasons.isEmpty());
}

// An operation's mark opens no transaction of its own: one that only reads
// leaves nothing to commit (and nothing held for a commit), one that writes
// has its mark set by the write that begins the transaction.
TEST_F(TransactionAutomatorTest, MarkWithoutWritesOpensNoTransaction)
{
    for (const bool rollBack : {false, true}) {
        SCOPED_TRACE(rollBack ? "rolled back" : "released");
        const qint64 outer = automator()->setSavepoint();
        const qint64 inner = automator()->setSavepoint();
        EXPECT_EQ(visibleItemCount(), 0);
        EXPECT_FALSE(automator()->isTransactionOpen());
        EXPECT_FALSE(m_database->isInTransaction());
        LogCapture log;
        if (rollBack) {
            automator()->rollbackToSavepoint(inner);
            automator()->rollbackToSavepoint(outer);
        } else {
            automator()->releaseSavepoint(inner);
            automator()->releaseSavepoint(outer);
        }
        EXPECT_FALSE(log.contains(QtCriticalMsg, QStringLiteral("Savepoint is not open:")));
        EXPECT_FALSE(automator()->isTransactionOpen());
    }
    pumpBriefly();
    EXPECT_EQ(begins(), 0);
    EXPECT_EQ(commits(), 0);

    // The first write after the marks begins the transaction and sets them,
    // so rolling back to the outer one undoes it and the inner one is gone.
    const qint64 outer = automator()->setSavepoint();
    const qint64 inner = automator()->setSavepoint();
    insertItem(1);
    EXPECT_TRUE(automator()->isTransactionOpen());
    automator()->releaseSavepoint(inner);
    insertItem(2);
    automator()->rollbackToSavepoint(outer);
    EXPECT_EQ(visibleItemCount(), 0);
    EXPECT_TRUE(m_database->isInTransaction());
    insertItem(3);
    ASSERT_TRUE(finishPass(automator()));
    EXPECT_EQ(begins(), 1);
    EXPECT_EQ(committedCount("ITEM"), 1);
    EXPECT_TRUE(m_lostReasons.isEmpty());
}

// A waiting mark that SQLite refuses fails the write that would set it; the
// operation's rollback then has nothing to undo and the next pass works.
TEST_F(TransactionAutomatorTest, RefusedWaitingMarkFailsTheWrite)
{
    const qint64 savepoint = automator()->setSavepoint();
    {
        TransactionDenier denier(m_database.get());
        denier.deny(QStringLiteral("SAVEPOINT BEGIN"));
        try {
            insertItem(1);
            FAIL() << "no exception";
        } catch (const StorageException &exception) {
            expectWhere(exception, "storage_impl::TransactionAutomator::setSavepoint");
        }
    }
    LogCapture log;
    EXPECT_NO_THROW(automator()->rollbackToSavepoint(savepoint));
    EXPECT_FALSE(log.contains(QtCriticalMsg, QStringLiteral("Savepoint is not open:")));
    EXPECT_EQ(visibleItemCount(), 0);
    insertItem(2);
    ASSERT_TRUE(finishPass(automator()));
    EXPECT_EQ(committedCount("ITEM"), 1);
}

// After SQLite has lost the transaction, rolling back to a mark of it has
// nothing left to undo: no exception, the loss reported once.
TEST_F(TransactionAutomatorTest, RollbackToASavepointOfALostTransactionReportsTheLoss)
{
    const qint64 savepoint = automator()->setSavepoint();
    insertItem(1);
    ASSERT_FALSE(m_database->exec("ROLLBACK").isError());
    EXPECT_NO_THROW(automator()->rollbackToSavepoint(savepoint));
    EXPECT_EQ(m_lostReasons.size(), 1);
    EXPECT_FALSE(automator()->isTransactionOpen());
    insertItem(2);
    ASSERT_TRUE(finishPass(automator()));
    EXPECT_EQ(committedCount("ITEM"), 1);
}

} // namespace
