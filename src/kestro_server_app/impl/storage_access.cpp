/*
 * Checks run in the order directory, database, lock file and stop at the first failure. A file
 * that does not exist is skipped, since creating it needs only the directory rights checked first.
 */
#include "kestro_server_app/impl/storage_access.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <cerrno>

#include <unistd.h>

namespace kestro_server_app_impl {

namespace {

// The system's reason when the path cannot be accessed in the mode, else empty.
QString accessError(const QString &path, int mode)
{
    // access(2) checks the real user and group ids; the path goes through QFile::encodeName into
    // the system's file-name encoding.
    if (::access(QFile::encodeName(path).constData(), mode) == 0) {
        return QString();
    }
    // errno is read straight after the failed call, before anything else can change it.
    return qt_error_string(errno);
}

} // namespace

QString StorageAccess::problem(const QString &storageDir, const QString &databaseFile, const QString &lockFile)
{
    // Creating a file in a directory needs both write and search rights on it.
    QString reason = accessError(storageDir, W_OK | X_OK);
    if (!reason.isEmpty()) {
        return QStringLiteral("Cannot write to the storage directory %1: %2").arg(storageDir, reason);
    }
    if (QFileInfo::exists(databaseFile)) {
        reason = accessError(databaseFile, R_OK | W_OK);
        if (!reason.isEmpty()) {
            return QStringLiteral("Cannot write to the database file %1: %2").arg(databaseFile, reason);
        }
    }
    if (QFileInfo::exists(lockFile)) {
        reason = accessError(lockFile, R_OK | W_OK);
        if (!reason.isEmpty()) {
            return QStringLiteral("Cannot write to the lock file %1: %2").arg(lockFile, reason);
        }
    }
    return QString();
}

} // namespace kestro_server_app_impl
