#pragma once

// The storage the engine tests run on. The suite is built once and run twice:
// over the SQLite storage, and with the argument --over-storage-cache over the
// storage cache wrapped around it, the way the server runs; both must pass alike.

#include "storage/storage_cache/storage_cache.h"
#include "storage/storage_impl/storage_impl.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QString>

namespace engine_test {

// True when this run of the suite goes through the storage cache.
inline bool runsOverStorageCache()
{
    return QCoreApplication::arguments().contains(QStringLiteral("--over-storage-cache"));
}

// A new storage over the database file, without parent.
inline Storage *openEngineTestStorage(const QString &databaseFilePathName)
{
    Storage *storage = new StorageImpl(databaseFilePathName, nullptr);
    if (runsOverStorageCache()) {
        storage = StorageCache::create(storage, nullptr);
    }
    return storage;
}

} // namespace engine_test
