/*
 * Turns a result code into text with sqlite3_errstr, which needs no connection, and logs that
 * text.
 */
#include "storage/storage_impl/sqlite/sqlite_result_code.h"

#include <QtCore/QDebug>

#include <sqlite3.h>

QString SQLiteResultCode::errorText() const
{
    if (!isError())
        return QString();
    return QString::fromUtf8(sqlite3_errstr(m_value));
}

void SQLiteResultCode::logCritical() const
{
    QMessageLogger().critical() << errorText();
}
