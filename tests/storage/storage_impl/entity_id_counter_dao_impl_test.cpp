/*
 * Tests EntityIdCounterDaoImpl, which hands out increasing ids per entity type from ID_COUNTER,
 * where each row holds the next id for its type. Each nextEntityId call reads that row and writes
 * the advanced value inside the pass transaction that PoolTest's automator opens. The counter row
 * is therefore committed together with the rows using the ids, or lost with them. The tests check
 * that each type counts from 1 on its own, that values persist across reopening the file, that a
 * failed write consumes no id, and that ids from a lost pass are not handed out again. counterRows
 * reads through this same connection, so it also sees uncommitted values.
 */
#include "log_capture.h"
#include "pool_test_fixture.h"

#include "storage/storage_impl/entity_type.h"
#include "storage/storage_impl/impl/entity_id_counter_dao_impl.h"

#include <gtest/gtest.h>

#include <utility>

using namespace storage_test;

namespace {

class EntityIdCounterTest : public PoolTest
{
protected:
    void SetUp() override
    {
        PoolTest::SetUp();
        // Building the counter creates its table, which the check below shows happens outside any
        // transaction.
        m_counter = std::make_unique<storage_impl::EntityIdCounterDaoImpl>(m_pool.get());
        // The table is created outside any transaction.
        EXPECT_EQ(begins(), 0);
        // Clearing the trace after construction leaves tests with only their own statements.
        m_trace->clear();
    }
    void TearDown() override
    {
        // The counter is released before the fixture tears down the pool it was built on.
        m_counter.reset();
        PoolTest::TearDown();
    }

    // The (ENTITY_TYPE, NEXT_ENTITY_ID) rows as this connection sees them.
    QList<std::pair<qint64, qint64>> counterRows()
    {
        SQLiteStatement statement = m_database->prepare("SELECT * FROM ID_COUNTER ORDER BY ENTITY_TYPE");
        QList<std::pair<qint64, qint64>> rows;
        while (statement.step() == SQLiteStepResult::Row) {
            qint64 type = 0;
            qint64 next = 0;
            SQLiteRowReader(&statement) >> type >> next;
            rows.append({type, next});
        }
        statement.finalize();
        return rows;
    }

    std::unique_ptr<storage_impl::EntityIdCounterDaoImpl> m_counter;
};

using Rows = QList<std::pair<qint64, qint64>>;

TEST_F(EntityIdCounterTest, IdsOfATypeRunFromOneAndEachAllocationWritesTheRow)
{
    EXPECT_EQ(counterRows(), Rows{});
    EXPECT_EQ(m_counter->nextEntityId(EntityType::User), 1);
    // The row holds the next id, one above the id just returned; User is stored as type 1.
    EXPECT_EQ(counterRows(), (Rows{{1, 2}}));
    EXPECT_EQ(m_counter->nextEntityId(EntityType::User), 2);
    EXPECT_EQ(counterRows(), (Rows{{1, 3}}));
}

TEST_F(EntityIdCounterTest, TypesCountIndependently)
{
    for (qint64 expected = 1; expected <= 3; ++expected)
        EXPECT_EQ(m_counter->nextEntityId(EntityType::User), expected);
    EXPECT_EQ(m_counter->nextEntityId(EntityType::Room), 1);
    EXPECT_EQ(m_counter->nextEntityId(EntityType::LocalDataItem), 1);
    EXPECT_EQ(m_counter->nextEntityId(EntityType::Room), 2);
    // Types 1, 2 and 6 are User, Room and LocalDataItem: three users leave 4, two rooms leave 3
    // and one item leaves 2.
    EXPECT_EQ(counterRows(), (Rows{{1, 4}, {2, 3}, {6, 2}}));
}

// The allocations of a pass are written in its one transaction, together
// with the rows that use the ids.
TEST_F(EntityIdCounterTest, AllocationsShareThePassTransaction)
{
    insertItem(m_counter->nextEntityId(EntityType::TextMessage));
    insertItem(m_counter->nextEntityId(EntityType::TextMessage));
    // Two allocations and two inserts share a single begin.
    EXPECT_EQ(begins(), 1);
    EXPECT_EQ(m_trace->statements().first(),
              QStringLiteral("SELECT NEXT_ENTITY_ID FROM ID_COUNTER WHERE ENTITY_TYPE = ?"))
        << "reading the counter opens no transaction";
    // Until the pass ends nothing is committed, so the file holds no counter row yet.
    EXPECT_EQ(committedCount("ID_COUNTER"), 0);
    ASSERT_TRUE(finishPass(automator()));
    EXPECT_EQ(commits(), 1);
    EXPECT_EQ(committedCount("ID_COUNTER"), 1);
    EXPECT_EQ(committedCount("ITEM"), 2);
}

TEST_F(EntityIdCounterTest, ARestartContinuesEachSequence)
{
    m_counter->nextEntityId(EntityType::User);
    m_counter->nextEntityId(EntityType::User);
    m_counter->nextEntityId(EntityType::Attachment);
    // Objects are dropped counter first, then pool, then database, and releasing the pool commits
    // the open pass.
    m_counter.reset();
    m_pool.reset(); // commits
    m_trace.reset();
    m_database.reset();

    // The same file is reopened: User continues at 3 after 1 and 2, Attachment at 2, and Room,
    // never used, starts at 1.
    m_database = std::make_unique<SQLiteDatabase>(m_file.path());
    m_pool = std::make_unique<storage_impl::PreparedStatementPool>(m_database.get());
    m_counter = std::make_unique<storage_impl::EntityIdCounterDaoImpl>(m_pool.get());
    EXPECT_EQ(m_counter->nextEntityId(EntityType::User), 3);
    EXPECT_EQ(m_counter->nextEntityId(EntityType::Attachment), 2);
    EXPECT_EQ(m_counter->nextEntityId(EntityType::Room), 1);
}

// A failed counter write is reported, hands out no id, and does not keep
// the next allocation from working.
TEST_F(EntityIdCounterTest, FailedCounterWriteIsReportedAndTheNextAllocationWorks)
{
    EXPECT_EQ(m_counter->nextEntityId(EntityType::User), 1);
    // Committing here makes the User row exist, so the first attempt below is an update, while
    // Room, with no row, needs an insert.
    ASSERT_TRUE(finishPass(automator()));
    for (int attempt = 0; attempt < 2; ++attempt) {
        // query_only makes every write fail while reads still work, so only the counter's write
        // step fails.
        ASSERT_FALSE(m_database->exec("PRAGMA query_only = ON").isError());
        LogCapture log;
        const EntityType type = attempt == 0 ? EntityType(EntityType::User) : EntityType(EntityType::Room);
        try {
            m_counter->nextEntityId(type); // an update the first time, an insert the second
            FAIL() << "no exception";
        } catch (const StorageException &exception) {
            EXPECT_EQ(exception.what(), QStringLiteral("attempt to write a readonly database"));
            EXPECT_TRUE(
                exception.where().startsWith(QStringLiteral("storage_impl::EntityIdCounterDaoImpl::nextEntityId:")));
        }
        EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("attempt to write a readonly database")));
        ASSERT_FALSE(m_database->exec("PRAGMA query_only = OFF").isError());
    }
    // User gives 2, not 3, and Room gives 1, so the failed attempts used up no ids.
    EXPECT_EQ(m_counter->nextEntityId(EntityType::User), 2);
    EXPECT_EQ(m_counter->nextEntityId(EntityType::Room), 1);
    ASSERT_TRUE(finishPass(automator()));
    EXPECT_EQ(counterRows(), (Rows{{1, 3}, {2, 2}}));
}

TEST_F(EntityIdCounterTest, TableThatCannotBeCreatedFailsTheConstruction)
{
    TempDatabaseFile file;
    SQLiteDatabase database(file.path());
    // The database refuses writes from the start, so the constructor's table creation fails and
    // the exception names the constructor.
    ASSERT_FALSE(database.exec("PRAGMA query_only = ON").isError());
    storage_impl::PreparedStatementPool pool(&database);
    try {
        storage_impl::EntityIdCounterDaoImpl counter(&pool);
        FAIL() << "no exception";
    } catch (const StorageException &exception) {
        EXPECT_EQ(exception.what(), QStringLiteral("attempt to write a readonly database"));
        EXPECT_TRUE(exception.where().startsWith(
            QStringLiteral("storage_impl::EntityIdCounterDaoImpl::EntityIdCounterDaoImpl:")));
    }
}

} // namespace

// Ids handed out in a pass that is then lost may have been announced by their
// callers already; the counter, rolled back with the pass, must go on above
// them instead of handing them out a second time.
TEST_F(EntityIdCounterTest, IdsOfAPassLostAtItsCommitAreNotHandedOutAgain)
{
    // Id 1 is committed; the pass that follows hands out 2 to 4 and is then lost.
    EXPECT_EQ(m_counter->nextEntityId(EntityType::TextMessage), 1);
    ASSERT_TRUE(finishPass(automator()));
    for (qint64 expected = 2; expected <= 4; ++expected) {
        const qint64 id = m_counter->nextEntityId(EntityType::TextMessage);
        EXPECT_EQ(id, expected);
        insertItem(id);
    }
    // Because the violation shows only at COMMIT, items 2 to 4 and the counter row at 5 are rolled
    // back together.
    write(insertLinkSql, 1, 999); // a deferred foreign key: the COMMIT fails
    {
        LogCapture log;
        ASSERT_TRUE(finishPass(automator()));
    }
    // The pass is recorded as lost exactly once, and none of its items reached the file.
    ASSERT_EQ(m_lostReasons.size(), 1);
    EXPECT_EQ(committedCount("ITEM"), 0);

    // The committed row says 2, yet the next id is 5, one above the highest id handed out in the
    // lost pass.
    EXPECT_EQ(m_counter->nextEntityId(EntityType::TextMessage), 5);
    EXPECT_EQ(m_counter->nextEntityId(EntityType::User), 1) << "other types are not touched";
    ASSERT_TRUE(finishPass(automator()));
    // Text messages are type 3, and their row at 6 is one above the 5 just given.
    EXPECT_EQ(counterRows(), (Rows{{1, 2}, {3, 6}})); // users, text messages
}

TEST_F(EntityIdCounterTest, IdsOfAPassLostToAFullDiskAreNotHandedOutAgain)
{
    EXPECT_EQ(m_counter->nextEntityId(EntityType::Room), 1);
    ASSERT_TRUE(finishPass(automator()));
    // Capping the file at three pages above its size makes the 3000-character inserts fill it
    // within a few rows.
    const qint64 pages = queryInt(m_database.get(), "PRAGMA page_count");
    ASSERT_FALSE(m_database->exec("PRAGMA max_page_count = " + QByteArray::number(pages + 3)).isError());

    const QString bigName(3000, QLatin1Char('x'));
    qint64 highestHandedOut = 1;
    {
        LogCapture log;
        try {
            for (int i = 0; i < 100; ++i) {
                // The id is recorded before its insert, so the id whose insert fails also counts
                // as handed out; if ids 2, 3 and 4 are allocated and the insert for 4 fails,
                // highestHandedOut is 4.
                highestHandedOut = m_counter->nextEntityId(EntityType::Room);
                write(insertItemSql, highestHandedOut, bigName);
            }
            FAIL() << "the disk never filled";
        } catch (const StorageException &exception) {
            EXPECT_EQ(exception.what(), QStringLiteral("database or disk is full"));
        }
    }
    // A value above 2 shows the lost pass allocated more than one id before the disk filled.
    ASSERT_GT(highestHandedOut, 2);
    // The cap is lifted so the next allocation can write.
    ASSERT_FALSE(m_database->exec("PRAGMA max_page_count = 1000000").isError());

    {
        LogCapture log;
        // SQLite has already rolled back the pass after the full-disk error; the next allocation
        // logs that and continues above every id the lost pass gave out, returning 5 when 4 was
        // the highest.
        EXPECT_EQ(m_counter->nextEntityId(EntityType::Room), highestHandedOut + 1);
        EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("The transaction was rolled back by SQLite")));
    }
    EXPECT_EQ(m_lostReasons.size(), 1);
    ASSERT_TRUE(finishPass(automator()));
    // Room is type 2; with 4 as the highest lost id, 5 was returned and the row holds 6.
    EXPECT_EQ(counterRows(), (Rows{{2, highestHandedOut + 2}})); // rooms
}
