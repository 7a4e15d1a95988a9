/*
 * Keeps each thread's connections in a QCache held in QThreadStorage, so each thread sees only its
 * own cache. Every connection is inserted with cost 1, which makes the cache's maximum cost of 100
 * a count of connections. QCache deletes entries it evicts or removes, and QThreadStorage deletes
 * the cache, and with it the connections, when the thread ends.
 */
#include "storage/storage_impl/sqlite/sqlite_database_registry.h"

#include "storage/storage_impl/sqlite/sqlite_database.h"

#include <QtCore/QCache>
#include <QtCore/QString>
#include <QtCore/QThreadStorage>

namespace {

using ConnectionCache = QCache<QString, SQLiteDatabase>;

constexpr int maxConnectionsPerThread = 100;

QThreadStorage<ConnectionCache *> &threadCaches()
{
    static QThreadStorage<ConnectionCache *> caches;
    return caches;
}

ConnectionCache *threadCache()
{
    QThreadStorage<ConnectionCache *> &caches = threadCaches();
    if (!caches.hasLocalData())
        caches.setLocalData(new ConnectionCache(maxConnectionsPerThread));
    return caches.localData();
}

} // namespace

SQLiteDatabase *SQLiteDatabaseRegistry::acquire(const QString &databaseFilePathName)
{
    ConnectionCache *cache = threadCache();
    // object() also marks the entry as most recently used, which decides which connection is
    // evicted next.
    if (SQLiteDatabase *database = cache->object(databaseFilePathName))
        return database;
    auto *database = new SQLiteDatabase(databaseFilePathName);
    cache->insert(databaseFilePathName, database, 1);
    return database;
}

void SQLiteDatabaseRegistry::release(const QString &databaseFilePathName)
{
    QThreadStorage<ConnectionCache *> &caches = threadCaches();
    if (!caches.hasLocalData())
        return;
    caches.localData()->remove(databaseFilePathName);
}
