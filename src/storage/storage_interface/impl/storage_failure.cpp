/*
 * Builds each StorageException's where text from a name and a line, and logs failures through Qt's
 * message logger. The location comes from the default SourceLocation argument, captured at the
 * caller's site.
 */
#include "storage/storage_interface/impl/storage_failure.h"

#include "storage/storage_interface/storage_exception.h"

#include <QtCore/QDebug>

namespace storage_impl {

QString whereText(const char *whereName, int line)
{
    return QString::fromUtf8(whereName) + QLatin1Char(':') + QString::number(line);
}

void throwStorageException(const char *whereName, const QString &what, SourceLocation location)
{
    throw StorageException(whereText(whereName, int(location.line())), what);
}

void logAndThrow(const char *whereName, const QString &what, SourceLocation location)
{
    // Logs before throwing, so the text is recorded even when a catcher discards the exception.
    logCritical(what, location);
    throw StorageException(whereText(whereName, int(location.line())), what);
}

void logCritical(const QString &what, SourceLocation location)
{
    // Handing the caller's location to QMessageLogger attributes the log line to that caller
    // rather than to this helper.
    QMessageLogger(location.file_name(), int(location.line()), location.function_name()).critical() << what;
}

} // namespace storage_impl
