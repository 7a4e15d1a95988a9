#pragma once

#include "qstring_printer.h"
#include "temp_database_file.h"
// Helpers shared by the storage core tests: a temporary database file, a
// trace of the SQL a connection runs, queries on a second connection (which
// sees only committed rows) and pumping the event loop to the end of a pass.

#include "storage/storage_impl/impl/transaction_automator.h"
#include "storage/storage_impl/sqlite/sqlite_database.h"
#include "storage/storage_impl/sqlite/sqlite_statement.h"

#include <QtCore/QStringList>
#include <QtTest/QTest>

#include <sqlite3.h>

#include <functional>
#include <ostream>


namespace storage_test {

// Records the text of every statement the connection starts.
class SqlTrace
{
public:
    explicit SqlTrace(SQLiteDatabase *database)
        : m_handle(database->handle())
    {
        sqlite3_trace_v2(m_handle, SQLITE_TRACE_STMT, &SqlTrace::callback, this);
    }
    ~SqlTrace() { sqlite3_trace_v2(m_handle, 0, nullptr, nullptr); }
    SqlTrace(const SqlTrace &) = delete;
    SqlTrace &operator=(const SqlTrace &) = delete;

    const QStringList &statements() const { return m_statements; }
    int count(const QString &sql) const { return int(m_statements.count(sql)); }
    void clear() { m_statements.clear(); }

private:
    static int callback(unsigned, void *context, void *, void *sql)
    {
        static_cast<SqlTrace *>(context)->m_statements.append(QString::fromUtf8(static_cast<const char *>(sql)));
        return 0;
    }

    sqlite3 *m_handle;
    QStringList m_statements;
};

// Runs the event loop until the condition holds or 10 s have passed.
inline bool pumpUntil(const std::function<bool()> &condition)
{
    return QTest::qWaitFor(condition, 10000);
}

// Lets the event loop run until the automator has ended the pass's transaction.
inline bool finishPass(const storage_impl::TransactionAutomator *automator)
{
    return pumpUntil([automator] { return !automator->isTransactionOpen(); });
}

// Runs the event loop a little, for passes that must not commit anything:
// there is no condition to wait for.
inline void pumpBriefly()
{
    QTest::qWait(50);
}

// Column 0 of the first row of a one-off query, or -1 when there is no row or
// the query fails.
inline qint64 queryInt(SQLiteDatabase *database, const QByteArray &sql)
{
    SQLiteStatement statement = database->prepare(sql);
    qint64 value = -1;
    if (statement.step() == SQLiteStepResult::Row)
        statement.columnInt64(0, value);
    statement.finalize();
    return value;
}

using ::TempDatabaseFile;

} // namespace storage_test
