/*
 * Each operator binds its value at the current parameter index and then advances the index, so the
 * << calls must follow the order of the ? markers.
 */
#include "storage/storage_impl/sqlite/sqlite_binder.h"

#include "storage/storage_impl/sqlite/sqlite_statement.h"

SQLiteBinder::SQLiteBinder(SQLiteStatement *statement)
    : m_statement(statement)
{
}

SQLiteBinder &SQLiteBinder::operator<<(const QByteArray &bytes)
{
    m_statement->bindBlob(m_index++, bytes);
    return *this;
}

SQLiteBinder &SQLiteBinder::operator<<(const QString &text)
{
    m_statement->bindText(m_index++, text);
    return *this;
}

SQLiteBinder &SQLiteBinder::operator<<(qint64 value)
{
    m_statement->bindInt64(m_index++, value);
    return *this;
}
