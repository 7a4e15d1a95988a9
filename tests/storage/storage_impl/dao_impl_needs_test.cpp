/*
 * Tests DaoImplNeeds, the helper the DAOs build on, over PoolTest's database and
 * prepared-statement pool. SetUp creates a small USER table through execSqlQuery so that index
 * creation has columns to work on. indexNames and indexSql read the schema table directly, so
 * results are checked in the file itself. The fixture's statement trace and transaction counters
 * show which statements ran and whether a transaction opened.
 */
#include "log_capture.h"
#include "pool_test_fixture.h"

#include "storage/storage_impl/impl/dao_impl_needs.h"

#include <gtest/gtest.h>

using namespace storage_test;

namespace {

class DaoImplNeedsTest : public PoolTest
{
protected:
    void SetUp() override
    {
        PoolTest::SetUp();
        // The second argument is nullptr, since these tests use only the pool and the database.
        m_needs = std::make_unique<storage_impl::DaoImplNeeds>(m_pool.get(), nullptr);
        m_needs->execSqlQuery("CREATE TABLE IF NOT EXISTS USER (USER_ID INTEGER PRIMARY KEY, USER_NAME TEXT, "
                              "IS_ADMIN INTEGER)");
    }

    QStringList indexNames()
    {
        SQLiteStatement statement =
            m_database->prepare("SELECT NAME FROM SQLITE_MASTER WHERE TYPE = 'index' AND NAME LIKE 'IDX_%' "
                                "ORDER BY NAME");
        QStringList names;
        while (statement.step() == SQLiteStepResult::Row) {
            QString name;
            statement.columnText(0, name);
            names.append(name);
        }
        statement.finalize();
        return names;
    }

    QString indexSql(const QString &name)
    {
        SQLiteStatement statement = m_database->prepare("SELECT SQL FROM SQLITE_MASTER WHERE NAME = ?");
        statement.bindText(1, name);
        QString sql;
        if (statement.step() == SQLiteStepResult::Row)
            statement.columnText(0, sql);
        statement.finalize();
        return sql;
    }

    std::unique_ptr<storage_impl::DaoImplNeeds> m_needs;
};

TEST_F(DaoImplNeedsTest, CreatesOneNamedIndexPerColumnOutsideAnyTransaction)
{
    m_needs->createIndexesIfNotExists(QStringLiteral("USER"),
                                      {QStringLiteral("USER_NAME"), QStringLiteral("IS_ADMIN")});
    // Each index is named IDX_, then the table, an underscore and the column; names come back
    // sorted, so IS_ADMIN comes before USER_NAME.
    EXPECT_EQ(indexNames(), (QStringList{QStringLiteral("IDX_USER_IS_ADMIN"), QStringLiteral("IDX_USER_USER_NAME")}));
    // SQLite keeps the statement without the IF NOT EXISTS clause that the trace below shows was
    // sent.
    EXPECT_EQ(indexSql(QStringLiteral("IDX_USER_IS_ADMIN")),
              QStringLiteral("CREATE INDEX IDX_USER_IS_ADMIN ON USER(IS_ADMIN)"));
    EXPECT_TRUE(m_trace->statements().contains(
        QStringLiteral("CREATE INDEX IF NOT EXISTS IDX_USER_USER_NAME ON USER(USER_NAME)")));
    EXPECT_TRUE(
        m_trace->statements().contains(QStringLiteral("CREATE INDEX IF NOT EXISTS IDX_USER_IS_ADMIN ON USER(IS_ADMIN)")));
    // Index creation opens no transaction and leaves none open.
    EXPECT_EQ(begins(), 0);
    EXPECT_FALSE(automator()->isTransactionOpen());

    // Again on the same file: nothing changes, nothing fails.
    EXPECT_NO_THROW(m_needs->createIndexesIfNotExists(QStringLiteral("USER"),
                                                      {QStringLiteral("USER_NAME"), QStringLiteral("IS_ADMIN")}));
    // An empty column list creates nothing.
    m_needs->createIndexesIfNotExists(QStringLiteral("USER"), {});
    EXPECT_EQ(indexNames().size(), 2);
}

TEST_F(DaoImplNeedsTest, FailingIndexStopsTheListAndLeavesTheConnectionUsable)
{
    LogCapture log;
    try {
        // Columns are handled in order: USER_NAME succeeds, NO_SUCH_COLUMN throws, and IS_ADMIN is
        // never tried, as indexNames shows afterwards.
        m_needs->createIndexesIfNotExists(QStringLiteral("USER"),
                                          {QStringLiteral("USER_NAME"), QStringLiteral("NO_SUCH_COLUMN"),
                                           QStringLiteral("IS_ADMIN")});
        FAIL() << "no exception";
    } catch (const StorageException &exception) {
        EXPECT_EQ(exception.what(), QStringLiteral("SQL logic error"));
        EXPECT_TRUE(exception.where().startsWith(QStringLiteral("storage_impl::DaoImplNeeds::createIndexesIfNotExists:")));
    }
    // Besides the exception, the failure is logged at critical level.
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("SQL logic error")));
    EXPECT_EQ(indexNames(), QStringList{QStringLiteral("IDX_USER_USER_NAME")});

    // After the failure the same helper still works, and the skipped IS_ADMIN index can be added.
    m_needs->createIndexesIfNotExists(QStringLiteral("USER"), {QStringLiteral("IS_ADMIN")});
    EXPECT_EQ(indexNames().size(), 2);
}

TEST_F(DaoImplNeedsTest, ExecSqlQueryThrowsOnErrorAndTheNextOneRuns)
{
    try {
        // The statement is malformed; the exception carries SQLite's message and a where()
        // prefixed with the method name.
        m_needs->execSqlQuery("CREATE TABLE IF NOT EXISTS BROKEN (");
        FAIL() << "no exception";
    } catch (const StorageException &exception) {
        EXPECT_EQ(exception.what(), QStringLiteral("SQL logic error"));
        EXPECT_TRUE(exception.where().startsWith(QStringLiteral("storage_impl::DaoImplNeeds::execSqlQuery:")));
    }
    EXPECT_NO_THROW(m_needs->execSqlQuery("CREATE TABLE IF NOT EXISTS FINE (X INTEGER)"));
    EXPECT_EQ(queryInt(m_database.get(), "SELECT COUNT(*) FROM FINE"), 0);
    // database() returns the database the pool wraps, and preparedStatement hands out the same
    // statement object the pool holds for that SQL.
    EXPECT_EQ(m_needs->database(), m_database.get());
    EXPECT_EQ(m_needs->preparedStatement(countItemsSql), m_pool->preparedStatement(countItemsSql));
}

} // namespace
