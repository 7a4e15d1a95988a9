#pragma once

#include <QtCore/QtGlobal>

class Storage;

// Scope guard of a storage savepoint: marks a point when constructed and,
// unless release() was called, rolls back to it when destroyed. Wrap every
// operation that writes more than one row:
//     StorageSavepoint savepoint(storage);
//     ... writes, any of which may throw StorageException ...
//     savepoint.release();
// so that a failure part-way leaves none of the operation's writes in the
// pass's transaction.
class StorageSavepoint
{
public:
    // Throws StorageException when the mark cannot be set.
    explicit StorageSavepoint(Storage *storage);
    // Rolls back to the mark unless released. Never throws: a failure has been
    // logged (and reported through Storage::writesLost) by the storage.
    ~StorageSavepoint();

    StorageSavepoint(const StorageSavepoint &) = delete;
    StorageSavepoint &operator=(const StorageSavepoint &) = delete;

    // Keeps the writes made since the mark. Throws StorageException when
    // SQLite refuses (the pass's writes are then rolled back).
    void release();

private:
    Storage *m_storage;
    qint64 m_savepointId;
    bool m_isFinished = false;
};
