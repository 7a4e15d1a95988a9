#pragma once

#include "persistent_data_entities/src/attachment/attachment_upload_task.h"
#include "storage/storage_cache/src/impl/attachment_task_map.h"
#include "storage/storage_impl/src/dao/attachment_upload_task_dao.h"

#include <QtCore/QString>

namespace storage_cache_impl {

// The attachment upload task DAO of the storage cache: the whole task table
// in memory by attachment id, loaded on the first operation. Writes go to the
// inner DAO first and are then applied to the loaded map; a StorageException
// of the inner DAO passes through and leaves memory as it was.
//
// Main thread only.
class AttachmentUploadTaskCache : public AttachmentUploadTaskDao
{
public:
    // attachmentUploadTaskDao: the inner DAO; not owned. Loads nothing.
    explicit AttachmentUploadTaskCache(AttachmentUploadTaskDao *attachmentUploadTaskDao);
    ~AttachmentUploadTaskCache() override;

    AttachmentUploadTaskCache(const AttachmentUploadTaskCache &) = delete;
    AttachmentUploadTaskCache &operator=(const AttachmentUploadTaskCache &) = delete;

    void insertOrReplaceAttachmentUploadTask(const AttachmentUploadTask &task) override;
    void deleteAttachmentUploadTaskByAttachmentId(qint64 attachmentId) override;
    AttachmentUploadTask findAttachmentUploadTaskByAttachmentId(qint64 attachmentId) override;
    // In ascending attachment id.
    QList<AttachmentUploadTask> selectAllAttachmentUploadTasks() override;

    // Forgets the loaded table; the next operation loads it again.
    void clear();
    bool isLoaded() const { return m_tasks.isLoaded(); }

    // "AttachmentUploadTaskCache[<number of tasks loaded>]".
    QString toString() const;

private:
    QMap<qint64, AttachmentUploadTask> &loadedTasks();

    AttachmentUploadTaskDao *m_attachmentUploadTaskDao;
    AttachmentTaskMap<AttachmentUploadTask> m_tasks;
};

} // namespace storage_cache_impl
