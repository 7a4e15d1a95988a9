#pragma once

#include <QtCore/QString>

namespace kestro_server_app_impl {

// Whether the server's user may write where the storage lives, asked of the
// system (access(2)), so that a directory, database or lock file it may not
// write is reported as that and not as a lock held by someone else. A
// read-only file system counts too, also for root.
class StorageAccess
{
public:
    // Empty when the storage directory can be written and the database and
    // lock file, where they exist, can be read and written; otherwise the
    // first problem: "Cannot write to the storage directory DIR: REASON",
    // "... the database file PATH: ..." or "... the lock file PATH: ...".
    static QString problem(const QString &storageDir, const QString &databaseFile, const QString &lockFile);
};

} // namespace kestro_server_app_impl
