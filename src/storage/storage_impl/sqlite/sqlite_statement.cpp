#include "storage/storage_impl/sqlite/sqlite_statement.h"

#include <QtCore/QByteArray>
#include <QtCore/QDebug>
#include <QtCore/QString>

#include <sqlite3.h>

SQLiteStatement::SQLiteStatement(sqlite3_stmt *handle, SQLiteResultCode code)
    : m_handle(handle)
    , m_code(code)
{
}

bool SQLiteStatement::isValid() const
{
    return m_handle != nullptr && !m_code.isError();
}

SQLiteResultCode SQLiteStatement::bindBlob(int index, const QByteArray &bytes)
{
    if (!isValid())
        return m_code;
    // A null QByteArray has no data pointer, and SQLite binds a null pointer as
    // SQL NULL: give it an empty buffer instead.
    static const char empty = 0;
    const char *data = bytes.isEmpty() ? &empty : bytes.constData();
    m_code = sqlite3_bind_blob(m_handle, index, data, int(bytes.size()), SQLITE_TRANSIENT);
    return m_code;
}

SQLiteResultCode SQLiteStatement::bindText(int index, const QString &text)
{
    if (!isValid())
        return m_code;
    const QByteArray utf8 = text.toUtf8();
    static const char empty = 0;
    const char *data = utf8.isEmpty() ? &empty : utf8.constData();
    m_code = sqlite3_bind_text(m_handle, index, data, int(utf8.size()), SQLITE_TRANSIENT);
    return m_code;
}

SQLiteResultCode SQLiteStatement::bindInt64(int index, qint64 value)
{
    if (!isValid())
        return m_code;
    m_code = sqlite3_bind_int64(m_handle, index, value);
    return m_code;
}

SQLiteStepResult SQLiteStatement::step()
{
    if (!isValid())
        return SQLiteStepResult::Error;
    m_code = sqlite3_step(m_handle);
    switch (m_code.value()) {
    case SQLITE_BUSY:
        return SQLiteStepResult::Busy;
    case SQLITE_ROW:
        return SQLiteStepResult::Row;
    case SQLITE_DONE:
        return SQLiteStepResult::Done;
    default:
        m_code.logCritical();
        return SQLiteStepResult::Error;
    }
}

SQLiteResultCode SQLiteStatement::reset()
{
    if (m_handle == nullptr)
        return m_code;
    const SQLiteResultCode result = sqlite3_reset(m_handle);
    // sqlite3_reset resets the statement even when it reports the error of the
    // last step, so the statement is ready again either way.
    m_code = SQLITE_OK;
    return result;
}

void SQLiteStatement::columnInt(int column, int &out) const
{
    if (!isValid())
        return;
    out = sqlite3_column_int(m_handle, column);
}

void SQLiteStatement::columnInt64(int column, qint64 &out) const
{
    if (!isValid())
        return;
    out = sqlite3_column_int64(m_handle, column);
}

void SQLiteStatement::columnBool(int column, bool &out) const
{
    if (!isValid())
        return;
    out = sqlite3_column_int(m_handle, column) != 0;
}

void SQLiteStatement::columnBlob(int column, QByteArray &out) const
{
    if (!isValid())
        return;
    out.clear();
    // Pointer first, then the size: the size then describes the same form.
    const void *data = sqlite3_column_blob(m_handle, column);
    const int size = sqlite3_column_bytes(m_handle, column);
    if (size > 0 && data != nullptr)
        out = QByteArray(static_cast<const char *>(data), size);
}

void SQLiteStatement::columnText(int column, QString &out) const
{
    if (!isValid())
        return;
    out.clear();
    const unsigned char *text = sqlite3_column_text(m_handle, column);
    const int size = sqlite3_column_bytes(m_handle, column);
    if (size > 0 && text != nullptr)
        out = QString::fromUtf8(reinterpret_cast<const char *>(text), size);
}

void SQLiteStatement::finalize()
{
    if (m_handle == nullptr)
        return;
    const SQLiteResultCode result = sqlite3_finalize(m_handle);
    m_handle = nullptr;
    // sqlite3_finalize repeats the error of a failed last step; that one has
    // been reported already.
    if (result.isError() && !m_code.isError())
        result.logCritical();
}
