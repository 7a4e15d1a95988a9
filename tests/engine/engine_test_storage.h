#pragma once

// The storage the engine tests run on. The suite is built twice: as
// engine_tests over the SQLite storage, and with
// KESTRO_ENGINE_TESTS_OVER_STORAGE_CACHE defined over the storage cache
// wrapped around it, the way the server runs; both must pass alike.

#include "storage/storage_impl/src/storage_impl.h"
#ifdef KESTRO_ENGINE_TESTS_OVER_STORAGE_CACHE
#include "storage/storage_cache/src/storage_cache.h"
#endif

#include <QtCore/QString>

namespace engine_test {

// A new storage over the database file, without parent.
inline Storage *openEngineTestStorage(const QString &databaseFilePathName)
{
    Storage *storage = new StorageImpl(databaseFilePathName, nullptr);
#ifdef KESTRO_ENGINE_TESTS_OVER_STORAGE_CACHE
    storage = StorageCache::create(storage, nullptr);
#endif
    return storage;
}

} // namespace engine_test
