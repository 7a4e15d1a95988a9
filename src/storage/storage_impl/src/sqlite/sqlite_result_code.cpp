/*
 * Turns an error result code into SQLite's own text; non-errors give an empty string.
 */
#include "storage/storage_impl/src/sqlite/sqlite_result_code.h"

#include <sqlite3.h>

QString SQLiteResultCode::errorText() const
{
    if (!isError())
        return QString();
    return QString::fromUtf8(sqlite3_errstr(m_value));
}
