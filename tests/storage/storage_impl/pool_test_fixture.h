/*
 * Provides the fixture for prepared-statement pool tests: a fresh file with three small tables,
 * plus a pool and an SQL trace over the connection. A list collects the reasons sent by the
 * automator's writesLost signal. The write helper repeats the DAO pattern (pooled statement,
 * resetter, bind, step, throw), so tests see what a DAO would. Reads through the pool see the open
 * transaction, while committedCount opens a second connection that sees only committed rows.
 * TransactionDenier hooks SQLite's authorizer so that chosen transaction statements fail when they
 * are prepared.
 */
#pragma once

// A connection with a small schema, a statement pool over it, a trace of the
// SQL it runs and DAO-like operations that follow the storage's pattern
// (pooled statement, resetter, bind, step, throw on failure).

#include "storage_test_support.h"

#include "storage/storage_impl/impl/prepared_statement_pool.h"
#include "storage/storage_impl/impl/transaction_automator.h"
#include "storage/storage_impl/sqlite/sqlite_binder.h"
#include "storage/storage_impl/sqlite/sqlite_row_reader.h"
#include "storage/storage_impl/sqlite/sqlite_statement_resetter.h"
#include "storage/storage_interface/storage_exception.h"

#include <QtCore/QSet>

#include <gtest/gtest.h>

#include <memory>

namespace storage_test {

// The pool keys statements by the address of their text, so every helper must pass these same
// objects; inline constexpr gives each of them a single address across translation units.
inline constexpr char insertItemSql[] = "INSERT INTO ITEM VALUES (?, ?)";
inline constexpr char insertMemberSql[] = "INSERT INTO MEMBER VALUES (?, ?)";
inline constexpr char insertLinkSql[] = "INSERT INTO LINK VALUES (?, ?)";
inline constexpr char countItemsSql[] = "SELECT COUNT(*) FROM ITEM";

// Denies chosen transaction statements at preparation, the way a refusing
// database would: "BEGIN", "COMMIT", "ROLLBACK", and "SAVEPOINT <op>" with op
// BEGIN, RELEASE or ROLLBACK.
class TransactionDenier
{
public:
    explicit TransactionDenier(SQLiteDatabase *database)
        : m_handle(database->handle())
    {
        // Installing an authorizer replaces any the connection already had, so only one denier can
        // be active at a time; the destructor removes it and must run while the handle is still
        // open.
        sqlite3_set_authorizer(m_handle, &TransactionDenier::callback, this);
    }
    ~TransactionDenier() { sqlite3_set_authorizer(m_handle, nullptr, nullptr); }
    TransactionDenier(const TransactionDenier &) = delete;
    TransactionDenier &operator=(const TransactionDenier &) = delete;

    void deny(const QString &operation) { m_denied.insert(operation); }
    void allowAll() { m_denied.clear(); }

private:
    static int callback(void *context, int action, const char *arg1, const char *, const char *, const char *)
    {
        auto *self = static_cast<TransactionDenier *>(context);
        QString operation;
        // For SQLITE_TRANSACTION SQLite passes BEGIN, COMMIT or ROLLBACK as arg1, and for
        // SQLITE_SAVEPOINT it passes BEGIN, RELEASE or ROLLBACK; "RELEASE sp" therefore maps to
        // "SAVEPOINT RELEASE".
        if (action == SQLITE_TRANSACTION)
            operation = QString::fromUtf8(arg1);
        else if (action == SQLITE_SAVEPOINT)
            operation = QStringLiteral("SAVEPOINT ") + QString::fromUtf8(arg1);
        // SQLITE_DENY makes the statement's preparation fail with an authorization error.
        return self->m_denied.contains(operation) ? SQLITE_DENY : SQLITE_OK;
    }

    sqlite3 *m_handle;
    QSet<QString> m_denied;
};

class PoolTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_database = std::make_unique<SQLiteDatabase>(m_file.path());
        ASSERT_TRUE(m_database->isOpen());
        // MEMBER's foreign key is checked at each step, while LINK's is deferred and checked only
        // at COMMIT, so the two tables cover both moments of failure.
        ASSERT_FALSE(m_database
                         ->exec("PRAGMA foreign_keys = ON;"
                                "CREATE TABLE ITEM (ID INTEGER PRIMARY KEY, NAME TEXT NOT NULL);"
                                "CREATE TABLE MEMBER (ITEM_ID INTEGER NOT NULL REFERENCES ITEM (ID), "
                                "USER_ID INTEGER NOT NULL, PRIMARY KEY (ITEM_ID, USER_ID));"
                                "CREATE TABLE LINK (ID INTEGER PRIMARY KEY, ITEM_ID INTEGER NOT NULL "
                                "REFERENCES ITEM (ID) DEFERRABLE INITIALLY DEFERRED)")
                         .isError());
        m_pool = std::make_unique<storage_impl::PreparedStatementPool>(m_database.get());
        m_trace = std::make_unique<SqlTrace>(m_database.get());
        // The automator is the connection's context object, so the slot is dropped when the pool
        // that owns it is destroyed.
        QObject::connect(automator(), &storage_impl::TransactionAutomator::writesLost, automator(),
                         [this](const QString &reason) { m_lostReasons.append(reason); });
    }

    void TearDown() override
    {
        // The pool goes first because destroying it commits and finalizes its statements, which
        // needs the trace and the connection still alive.
        m_pool.reset();
        m_trace.reset();
        m_database.reset();
    }

public:
    storage_impl::TransactionAutomator *automator() const { return m_pool->transactionAutomator(); }

    // Runs one pooled write the way a DAO does; throws StorageException with
    // SQLite's text when the step is not Done.
    void write(const char *sql, qint64 first, const QString &second)
    {
        SQLiteStatement *statement = m_pool->preparedStatement(sql);
        // The resetter resets the statement on every exit, including the throw below, so a failed
        // step does not leave the pooled statement refusing later binds and steps.
        SQLiteStatementResetter resetter(statement);
        SQLiteBinder(statement) << first << second;
        if (statement->step() != SQLiteStepResult::Done)
            throw StorageException(QStringLiteral("test"), statement->code().errorText());
    }
    void write(const char *sql, qint64 first, qint64 second)
    {
        SQLiteStatement *statement = m_pool->preparedStatement(sql);
        SQLiteStatementResetter resetter(statement);
        SQLiteBinder(statement) << first << second;
        if (statement->step() != SQLiteStepResult::Done)
            throw StorageException(QStringLiteral("test"), statement->code().errorText());
    }
    // insertItem(3) inserts (3, "item 3").
    void insertItem(qint64 id) { write(insertItemSql, id, QStringLiteral("item %1").arg(id)); }

    // Items as this connection sees them (its open transaction included).
    qint64 visibleItemCount()
    {
        SQLiteStatement *statement = m_pool->preparedStatement(countItemsSql);
        SQLiteStatementResetter resetter(statement);
        // COUNT(*) always yields a row, so -1 remains only if the step failed.
        qint64 count = -1;
        if (statement->step() == SQLiteStepResult::Row)
            statement->columnInt64(0, count);
        return count;
    }

    // Rows committed to the file, as a second connection sees them.
    qint64 committedCount(const char *table)
    {
        // This separate connection to the same file cannot see the pool's uncommitted transaction,
        // and it is closed on return.
        SQLiteDatabase reader(m_file.path());
        return queryInt(&reader, QByteArray("SELECT COUNT(*) FROM ") + table);
    }

    int transactionStatements(const QString &sql) const { return m_trace->count(sql); }
    int begins() const { return m_trace->count(QStringLiteral("BEGIN TRANSACTION")); }
    int commits() const { return m_trace->count(QStringLiteral("COMMIT")); }

    TempDatabaseFile m_file;
    std::unique_ptr<SQLiteDatabase> m_database;
    std::unique_ptr<storage_impl::PreparedStatementPool> m_pool;
    std::unique_ptr<SqlTrace> m_trace;
    QStringList m_lostReasons;
};

} // namespace storage_test
