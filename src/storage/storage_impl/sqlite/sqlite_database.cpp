/*
 * Wraps one sqlite3 connection. The constructor opens it and sets the busy timeout, exec and the
 * two prepare methods run SQL on it, and close or the destructor releases it. Every operation
 * stores its SQLite result in m_code, which is also what a connection that is not open hands back.
 * Statements are created here but finalized by their owners.
 */
#include "storage/storage_impl/sqlite/sqlite_database.h"

#include "storage/storage_impl/sqlite/sqlite_statement.h"

#include <QtCore/QByteArray>
#include <QtCore/QDebug>

#include <sqlite3.h>

#include <climits>

namespace {

// FULLMUTEX selects SQLite's serialized threading mode for this connection; EXRESCODE makes calls
// return extended result codes.
constexpr int openFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX
    | SQLITE_OPEN_PRIVATECACHE | SQLITE_OPEN_EXRESCODE;

} // namespace

SQLiteDatabase::SQLiteDatabase(const QString &databaseFilePathName)
    : m_databaseFilePathName(databaseFilePathName)
{
    const QByteArray path = databaseFilePathName.toUtf8();
    m_code = sqlite3_open_v2(path.constData(), &m_handle, openFlags, nullptr);
    if (m_code.isError()) {
        m_code.logCritical();
        // SQLite usually allocates a handle even when opening fails; it must
        // still be closed, or it leaks.
        if (m_handle != nullptr)
            sqlite3_close(m_handle);
        m_handle = nullptr;
        return;
    }
    // A failure to set the timeout is only logged, and the connection stays open.
    m_code = sqlite3_busy_timeout(m_handle, INT_MAX);
    if (m_code.isError())
        m_code.logCritical();
}

SQLiteDatabase::~SQLiteDatabase()
{
    close();
}

bool SQLiteDatabase::isInTransaction() const
{
    return m_handle != nullptr && sqlite3_get_autocommit(m_handle) == 0;
}

SQLiteResultCode SQLiteDatabase::exec(const QByteArray &sql)
{
    // After a failed open, m_code holds that failure. After a successful close it holds SQLITE_OK,
    // which is not an error, so SQLITE_MISUSE is returned instead.
    if (m_handle == nullptr)
        return m_code.isError() ? m_code : SQLiteResultCode(SQLITE_MISUSE);
    m_code = sqlite3_exec(m_handle, sql.constData(), nullptr, nullptr, nullptr);
    return m_code;
}

SQLiteStatement SQLiteDatabase::prepare(const QByteArray &sql)
{
    if (m_handle == nullptr)
        return SQLiteStatement(nullptr, m_code.isError() ? m_code : SQLiteResultCode(SQLITE_MISUSE));
    sqlite3_stmt *statement = nullptr;
    // Passing the size lets SQLite stop at the end of the array without needing a NUL terminator.
    m_code = sqlite3_prepare_v3(m_handle, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                &statement, nullptr);
    return SQLiteStatement(statement, m_code);
}

SQLiteStatement *SQLiteDatabase::createStatement(const char *sql)
{
    if (m_handle == nullptr) {
        m_code = SQLITE_ERROR;
        return nullptr;
    }
    sqlite3_stmt *statement = nullptr;
    m_code = sqlite3_prepare_v3(m_handle, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    return new SQLiteStatement(statement, m_code);
}

void SQLiteDatabase::close()
{
    if (m_handle == nullptr)
        return;
    m_code = sqlite3_close(m_handle);
    if (m_code.isError()) {
        m_code.logCritical();
        // Statements are still open: let SQLite close the connection once the
        // last of them is finalized instead of leaking it.
        sqlite3_close_v2(m_handle);
    }
    // The handle is cleared in every case, so a second close, including the one in the destructor,
    // does nothing.
    m_handle = nullptr;
}
