#pragma once

#include "qstring_printer.h"
// Helpers shared by the storage core tests: a temporary database file, a
// trace of the SQL a connection runs, queries on a second connection (which
// sees only committed rows) and pumping the event loop to the end of a pass.

#include "storage/storage_impl/src/impl/transaction_automator.h"
#include "storage/storage_impl/src/sqlite/sqlite_database.h"
#include "storage/storage_impl/src/sqlite/sqlite_statement.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>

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

// Pumps the event loop until the condition holds or 10 s have passed.
inline bool pumpUntil(const std::function<bool()> &condition)
{
    QDeadlineTimer deadline(10000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Lets the event loop run until the automator has ended the pass's transaction.
inline bool finishPass(const storage_impl::TransactionAutomator *automator)
{
    return pumpUntil([automator] { return !automator->isTransactionOpen(); });
}

// Runs the event loop a little, for passes that must not commit anything.
inline void pumpBriefly()
{
    QDeadlineTimer deadline(50);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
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

// A fresh database file in a temporary folder.
class TempDatabaseFile
{
public:
    TempDatabaseFile()
        : m_path(m_dir.filePath(QStringLiteral("storage.sqlite")))
    {
    }
    const QString &path() const { return m_path; }
    QString dirPath() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

} // namespace storage_test
