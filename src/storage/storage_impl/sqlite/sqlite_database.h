#pragma once

#include "storage/storage_impl/sqlite/sqlite_result_code.h"

#include <QtCore/QString>

class QByteArray;
class SQLiteStatement;
struct sqlite3;

// One SQLite connection, opened read-write (created when missing), in
// serialized mode with a private cache and extended result codes, and with a
// busy timeout of INT_MAX ms, so it waits for other connections' locks
// instead of failing with SQLITE_BUSY.
//
// code() is the result of the last operation that ran. A failed exec or
// preparation is reported through its result and code() but does not disable
// the connection: the next operation runs normally. Only a connection that
// failed to open (or has been closed) refuses everything.
//
// Used only from the thread that opened it (see SQLiteDatabaseRegistry).
class SQLiteDatabase
{
public:
    // Opens the file; never throws. A failure is logged at critical level with
    // SQLite's text and leaves the connection not open.
    explicit SQLiteDatabase(const QString &databaseFilePathName);
    // Closes the connection (see close()).
    ~SQLiteDatabase();

    SQLiteDatabase(const SQLiteDatabase &) = delete;
    SQLiteDatabase &operator=(const SQLiteDatabase &) = delete;

    const QString &databaseFilePathName() const { return m_databaseFilePathName; }
    // The SQLite connection; null when not open. For tracing and diagnostics.
    sqlite3 *handle() const { return m_handle; }
    SQLiteResultCode code() const { return m_code; }

    bool isOpen() const { return m_handle != nullptr; }
    // True while an explicit transaction is open on the connection (SQLite is
    // not in autocommit mode). SQLite may end a transaction by itself after
    // some failures (a full disk, an I/O error), which this reveals.
    bool isInTransaction() const;

    // Runs one SQL text (or several separated by ';') with sqlite3_exec and
    // returns the result. A connection that is not open returns its failure
    // code (SQLITE_MISUSE after close) without running anything.
    SQLiteResultCode exec(const QByteArray &sql);

    // Prepares a one-off statement (SQL built at run time); the caller
    // finalizes it, also when it throws. On failure, or when the connection is
    // not open, the statement has no handle and carries the failure code.
    SQLiteStatement prepare(const QByteArray &sql);

    // Prepares a statement from a NUL-terminated text for keeping (the
    // prepared statement pool). Returns a new statement owned by the caller,
    // with a null handle and the failure code when preparation failed. When
    // the connection is not open, sets code() to SQLITE_ERROR and returns null.
    SQLiteStatement *createStatement(const char *sql);

    // Closes the connection. Every statement must have been finalized; if one
    // is left, the failure is logged and SQLite closes the connection as soon
    // as the last statement is finalized.
    void close();

private:
    QString m_databaseFilePathName;
    sqlite3 *m_handle = nullptr;
    SQLiteResultCode m_code;
};
