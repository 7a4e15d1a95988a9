#pragma once

#include "storage/storage_interface/storage.h"

#include <QtCore/QString>

// A write-through caching decorator of Storage: every DAO it hands out
// (except the user session snapshot DAO, which it forwards) is a cache over
// the corresponding DAO of the storage it wraps. Reads are answered from
// memory where a cache keeps the data; writes go to the wrapped storage first
// and memory follows only after they succeeded. A StorageException of the
// wrapped storage passes through unchanged.
//
// Part of the text message cache's state is kept across restarts: it is saved
// into the database as a LOCAL_DATA_ITEM row of type StorageCache when the
// storage cache is destroyed and read back (and deleted) when it is next
// created. Database triggers delete that row on any change to another table,
// so a snapshot that survives to the next start describes exactly the
// database it is loaded against.
//
// Main thread only, like the storage it wraps.
class StorageCache : public Storage
{
public:
    // Wraps storage, which becomes a child of the storage cache and is deleted
    // with it, and loads the snapshot if there is one. A snapshot row that
    // cannot be deleted (a full disk) is logged and left unused: the cache
    // starts empty. Throws StorageException when the snapshot row cannot be
    // read; storage is then deleted with the half-built cache.
    static StorageCache *create(Storage *storage, QObject *parent);

    explicit StorageCache(QObject *parent);
    ~StorageCache() override;

    // Drops everything the caches hold in memory; nothing is written. Each
    // cache reloads from the wrapped storage on its next use.
    virtual void clear() = 0;

    // "StorageCacheImpl[" and the texts of the caches, joined by ", ", then "]".
    virtual QString toString() const = 0;

    // Replaces the snapshot row (and its triggers) with one describing the
    // current content. The writes join the wrapped storage's current
    // transaction. Throws StorageException when a write fails.
    virtual void saveToLocalDataItem() = 0;
};
