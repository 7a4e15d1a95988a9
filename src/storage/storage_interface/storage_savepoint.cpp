#include "storage/storage_interface/storage_savepoint.h"

#include "storage/storage_interface/storage.h"
#include "storage/storage_interface/storage_exception.h"

StorageSavepoint::StorageSavepoint(Storage *storage)
    : m_storage(storage)
    , m_savepointId(storage->setSavepoint())
{
}

StorageSavepoint::~StorageSavepoint()
{
    if (m_isFinished)
        return;
    try {
        m_storage->rollbackToSavepoint(m_savepointId);
    } catch (const StorageException &) {
        // Logged by the storage, which has rolled back the whole pass.
    }
}

void StorageSavepoint::release()
{
    if (m_isFinished)
        return;
    // Finished even if the release throws: the storage then has no mark left
    // to roll back to.
    m_isFinished = true;
    m_storage->releaseSavepoint(m_savepointId);
}
