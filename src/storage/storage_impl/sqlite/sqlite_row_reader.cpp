/*
 * Each operator reads the current column into its variable and moves on to the next one, so the >>
 * calls must match the column order of the query. A read on a statement in error still advances
 * the column.
 */
#include "storage/storage_impl/sqlite/sqlite_row_reader.h"

#include "storage/storage_impl/sqlite/sqlite_statement.h"

SQLiteRowReader::SQLiteRowReader(const SQLiteStatement *statement)
    : m_statement(statement)
{
}

SQLiteRowReader &SQLiteRowReader::operator>>(int &value)
{
    m_statement->columnInt(m_column++, value);
    return *this;
}

SQLiteRowReader &SQLiteRowReader::operator>>(qint64 &value)
{
    m_statement->columnInt64(m_column++, value);
    return *this;
}

SQLiteRowReader &SQLiteRowReader::operator>>(bool &value)
{
    m_statement->columnBool(m_column++, value);
    return *this;
}

SQLiteRowReader &SQLiteRowReader::operator>>(QByteArray &value)
{
    m_statement->columnBlob(m_column++, value);
    return *this;
}

SQLiteRowReader &SQLiteRowReader::operator>>(QString &value)
{
    m_statement->columnText(m_column++, value);
    return *this;
}
