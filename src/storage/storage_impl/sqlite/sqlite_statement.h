#pragma once

#include "storage/storage_impl/sqlite/sqlite_result_code.h"
#include "storage/storage_impl/sqlite/sqlite_step_result.h"

#include <QtCore/QtGlobal>

class QByteArray;
class QString;
struct sqlite3_stmt;

// One prepared statement over the SQLite C API.
//
// A plain value: copying copies the handle, so exactly one owner calls
// finalize() (the prepared statement pool for pooled statements, the operation
// that prepared it for one-off statements, also when it throws).
//
// The statement remembers the result code of its last bind, step or reset.
// While that code is an error (a failed bind or step, or Busy), binds and
// column reads do nothing and step() returns Error without calling SQLite, so
// a caller checks the code once, after the step. reset() is the way out: it
// always resets the SQLite statement and makes it ready again (code 0), so one
// failed use does not disable the statement for the next one.
//
// Parameters are numbered from 1, columns from 0. Text and blobs are bound
// with SQLITE_TRANSIENT (SQLite copies them) and never as SQL NULL.
class SQLiteStatement
{
public:
    // A statement without handle, in code 0 (not valid).
    SQLiteStatement() = default;
    SQLiteStatement(sqlite3_stmt *handle, SQLiteResultCode code);

    sqlite3_stmt *handle() const { return m_handle; }
    SQLiteResultCode code() const { return m_code; }

    // Handle non-null and code no error.
    bool isValid() const;

    // Bind and record the result; a null or empty byte array binds a
    // zero-length blob, an empty string an empty text.
    SQLiteResultCode bindBlob(int index, const QByteArray &bytes);
    SQLiteResultCode bindText(int index, const QString &text);
    SQLiteResultCode bindInt64(int index, qint64 value);

    // Row, Done, Busy (the primary SQLITE_BUSY only) or Error. Every error but
    // Busy is logged at critical level with SQLite's text of the code.
    SQLiteStepResult step();

    // Resets the SQLite statement (bindings are kept) and sets the code to 0,
    // also after a failed step. Returns what sqlite3_reset reported, which
    // repeats the error of a failed last step. Without a handle it only returns
    // the code.
    SQLiteResultCode reset();

    // Column reads; they never change the code. On an invalid statement they
    // leave out untouched. A NULL column reads as 0, false or empty.
    void columnInt(int column, int &out) const;
    void columnInt64(int column, qint64 &out) const;
    void columnBool(int column, bool &out) const;
    void columnBlob(int column, QByteArray &out) const;
    // The column's bytes decoded as UTF-8.
    void columnText(int column, QString &out) const;

    // Finalizes the SQLite statement whatever the code (logging a failure at
    // critical level) and drops the handle; a second call does nothing.
    void finalize();

private:
    sqlite3_stmt *m_handle = nullptr;
    SQLiteResultCode m_code;
};
