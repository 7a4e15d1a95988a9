/*
 * Checks how the statement pool behaves: statements are cached by the address of their text, and
 * preparing anything but a plain upper-case SELECT opens a transaction that finishPass commits.
 * Destroying the pool commits and finalizes. A failed preparation throws StorageException with a
 * fixed message layout and is not cached, and constraint failures during a pass leave both the
 * statement and the pass usable.
 */
#include "log_capture.h"
#include "pool_test_fixture.h"

#include <gtest/gtest.h>

using namespace storage_test;

namespace {

// Same text as countItemsSql, but a distinct object at another address.
const char countItemsSqlCopy[] = "SELECT COUNT(*) FROM ITEM";

using PreparedStatementPoolTest = PoolTest;

TEST_F(PreparedStatementPoolTest, StatementsAreKeyedByTheAddressOfTheText)
{
    // If both arrays shared one address the test would prove nothing, so that is checked first.
    ASSERT_NE(static_cast<const void *>(countItemsSql), static_cast<const void *>(countItemsSqlCopy));
    SQLiteStatement *first = m_pool->preparedStatement(countItemsSql);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isValid());
    EXPECT_EQ(m_pool->preparedStatement(countItemsSql), first);

    // Equal text at another address yields a second statement, because the cache key is the
    // pointer, not the contents.
    SQLiteStatement *copy = m_pool->preparedStatement(countItemsSqlCopy);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, first);
    EXPECT_EQ(m_pool->preparedStatement(countItemsSqlCopy), copy);
}

TEST_F(PreparedStatementPoolTest, APassThatOnlyReadsRunsNoTransaction)
{
    // Both calls prepare the same counting SELECT, which the pool treats as a read, so no BEGIN is
    // ever issued.
    EXPECT_EQ(visibleItemCount(), 0);
    EXPECT_EQ(visibleItemCount(), 0);
    EXPECT_FALSE(automator()->isTransactionOpen());
    pumpBriefly();
    EXPECT_EQ(begins(), 0);
    EXPECT_EQ(commits(), 0);
    EXPECT_FALSE(m_database->isInTransaction());
}

TEST_F(PreparedStatementPoolTest, WritesOfOnePassShareOneBeginAndOneCommit)
{
    insertItem(1);
    insertItem(2);
    EXPECT_EQ(begins(), 1);
    EXPECT_EQ(commits(), 0);
    // Index 0 shows that the transaction was begun while the first write was being prepared,
    // before it ran.
    EXPECT_EQ(m_trace->statements().indexOf(QStringLiteral("BEGIN TRANSACTION")), 0)
        << "BEGIN must precede the first write";
    EXPECT_TRUE(m_database->isInTransaction());
    // The pass's own reads see its writes; nothing is in the file yet.
    EXPECT_EQ(visibleItemCount(), 2);
    EXPECT_EQ(committedCount("ITEM"), 0);

    ASSERT_TRUE(finishPass(automator()));
    EXPECT_EQ(begins(), 1);
    EXPECT_EQ(commits(), 1);
    EXPECT_EQ(m_trace->statements().last(), QStringLiteral("COMMIT"));
    EXPECT_FALSE(m_database->isInTransaction());
    EXPECT_EQ(committedCount("ITEM"), 2);

    // The next pass's write begins a new transaction.
    insertItem(3);
    EXPECT_EQ(begins(), 2);
    ASSERT_TRUE(finishPass(automator()));
    EXPECT_EQ(commits(), 2);
    EXPECT_EQ(committedCount("ITEM"), 3);
    EXPECT_TRUE(m_lostReasons.isEmpty());
}

TEST_F(PreparedStatementPoolTest, OnlyAnExactUpperCaseSelectPrefixCountsAsARead)
{
    static const char lowerCase[] = "select 1";
    static const char leadingBlank[] = " SELECT 1";
    static const char tabAfterSelect[] = "SELECT\t1";
    static const char withClause[] = "WITH X AS (SELECT 1) SELECT * FROM X";
    static const char upperCase[] = "SELECT 1";
    // Each of these texts fails the read test, so preparing it opens a transaction; finishPass
    // closes it, so the next text must begin again, and four texts give four BEGINs. Only
    // upperCase starts with SELECT followed by a space.
    for (const char *sql : {lowerCase, leadingBlank, tabAfterSelect, withClause}) {
        SCOPED_TRACE(sql);
        m_pool->preparedStatement(sql);
        EXPECT_TRUE(automator()->isTransactionOpen());
        ASSERT_TRUE(finishPass(automator()));
    }
    EXPECT_EQ(begins(), 4);
    m_pool->preparedStatement(upperCase);
    EXPECT_FALSE(automator()->isTransactionOpen());
    EXPECT_EQ(begins(), 4);
}

TEST_F(PreparedStatementPoolTest, DestroyingThePoolCommitsTheOpenTransactionFirst)
{
    insertItem(1);
    insertItem(2);
    LogCapture log;
    // The pool still holds an open transaction with two inserts; destroying it commits them, and
    // the empty log shows that closing found no statement left unfinalized.
    m_pool.reset();
    EXPECT_EQ(commits(), 1);
    EXPECT_EQ(committedCount("ITEM"), 2);
    // Every pooled statement was finalized: the connection closes cleanly.
    m_trace.reset();
    m_database->close();
    EXPECT_TRUE(log.messages().isEmpty()) << log.messages().join(QLatin1Char('\n')).toStdString();
}

// A syntax error is reported with SQLite's text and the SQL, is not kept,
// and does not keep other texts from being prepared.
TEST_F(PreparedStatementPoolTest, FailedPreparationIsReportedAndDoesNotDisableThePool)
{
    static const char broken[] = "SELECT * FROM NO_SUCH_TABLE";
    static const char fine[] = "SELECT NAME FROM ITEM";
    LogCapture log;
    // Two attempts show that the failure is not cached: each one prepares again, throws and logs,
    // hence the count of 2. The message joins the fixed prefix, SQLite's text and the SQL with
    // semicolons.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            m_pool->preparedStatement(broken);
            FAIL() << "no exception";
        } catch (const StorageException &exception) {
            EXPECT_EQ(exception.what(),
                      QStringLiteral("QSqlQuery::prepare() failed; SQL logic error; SELECT * FROM NO_SUCH_TABLE"));
            EXPECT_TRUE(exception.where().startsWith(
                QStringLiteral("storage_impl::PreparedStatementPool::preparedStatement:")));
        }
    }
    EXPECT_EQ(log.count(QStringLiteral("QSqlQuery::prepare() failed; SQL logic error")), 2);

    SQLiteStatement *statement = m_pool->preparedStatement(fine);
    ASSERT_NE(statement, nullptr);
    EXPECT_TRUE(statement->isValid());
    // The pool still prepares and runs writes after the failed preparations.
    insertItem(1);
    ASSERT_TRUE(finishPass(automator()));
    EXPECT_EQ(committedCount("ITEM"), 1);
}

TEST(PreparedStatementPoolClosed, ConnectionThatIsNotOpenFailsWithAnEmptyCodeText)
{
    TempDatabaseFile file;
    // The folder does not exist, so opening fails and every call below meets a connection that is
    // not open.
    SQLiteDatabase database(file.dirPath() + QStringLiteral("/missing/db.sqlite"));
    storage_impl::PreparedStatementPool pool(&database);
    static const char select[] = "SELECT 1";
    try {
        // A read goes straight to preparation, so its message has an empty middle field.
        pool.preparedStatement(select);
        FAIL() << "no exception";
    } catch (const StorageException &exception) {
        EXPECT_EQ(exception.what(), QStringLiteral("QSqlQuery::prepare() failed; ; SELECT 1"));
    }
    try {
        // A write first asks the automator for a transaction; that fails, so the exception comes
        // from ensureTransaction and no transaction is left marked open.
        pool.preparedStatement(insertItemSql);
        FAIL() << "no exception";
    } catch (const StorageException &exception) {
        // The refused preparation above has set the connection's code to SQLITE_ERROR.
        EXPECT_EQ(exception.what(), QStringLiteral("SQL logic error"));
        EXPECT_TRUE(
            exception.where().startsWith(QStringLiteral("storage_impl::TransactionAutomator::ensureTransaction:")));
    }
    EXPECT_FALSE(pool.transactionAutomator()->isTransactionOpen());
}

// One constraint violation must not break the operation for the rest of the
// run (a failed "join a room" followed by a valid one), nor lose the pass's
// other writes.
TEST_F(PreparedStatementPoolTest, AFailedWriteLeavesTheOperationAndThePassUsable)
{
    insertItem(1);
    write(insertMemberSql, 1, 100);
    LogCapture log;
    try {
        // MEMBER's foreign key is immediate, so this row fails at the step; this and the duplicate
        // key both give the primary text "constraint failed".
        write(insertMemberSql, 999, 100); // no such item: foreign key
        FAIL() << "no exception";
    } catch (const StorageException &exception) {
        EXPECT_EQ(exception.what(), QStringLiteral("constraint failed"));
    }
    try {
        write(insertMemberSql, 1, 100); // duplicate primary key
        FAIL() << "no exception";
    } catch (const StorageException &exception) {
        EXPECT_EQ(exception.what(), QStringLiteral("constraint failed"));
    }
    // The failures did not abort the transaction: item 1 and members (1, 100) and (1, 101) all
    // commit, giving 2 members, and the next pass adds a third.
    EXPECT_NO_THROW(write(insertMemberSql, 1, 101));
    ASSERT_TRUE(finishPass(automator()));
    EXPECT_EQ(committedCount("MEMBER"), 2);
    EXPECT_EQ(committedCount("ITEM"), 1);
    EXPECT_TRUE(m_lostReasons.isEmpty());

    // And in later passes too.
    EXPECT_NO_THROW(write(insertMemberSql, 1, 102));
    ASSERT_TRUE(finishPass(automator()));
    EXPECT_EQ(committedCount("MEMBER"), 3);
}

} // namespace
