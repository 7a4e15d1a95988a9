#include "storage/storage_cache/storage_cache.h"

#include "storage/storage_cache/impl/storage_cache_impl.h"

// Base and factory of the storage cache. create() builds StorageCacheImpl over the given storage.
StorageCache *StorageCache::create(Storage *storage, QObject *parent)
{
    return new storage_cache_impl::StorageCacheImpl(storage, parent);
}

StorageCache::StorageCache(QObject *parent)
    : Storage(parent)
{
}

StorageCache::~StorageCache() = default;
