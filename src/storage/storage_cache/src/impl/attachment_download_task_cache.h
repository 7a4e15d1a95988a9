#pragma once

#include "persistent_data_entities/src/attachment/attachment_download_task.h"
#include "storage/storage_cache/src/impl/attachment_task_map.h"
#include "storage/storage_impl/src/dao/attachment_download_task_dao.h"

#include <QtCore/QString>

namespace storage_cache_impl {

// The attachment download task DAO of the storage cache: the whole task table
// in memory by attachment id, loaded on the first operation. Writes go to the
// inner DAO first and are then applied to the loaded map; a StorageException
// of the inner DAO passes through and leaves memory as it was.
//
// Main thread only.
class AttachmentDownloadTaskCache : public AttachmentDownloadTaskDao
{
public:
    // attachmentDownloadTaskDao: the inner DAO; not owned. Loads nothing.
    explicit AttachmentDownloadTaskCache(AttachmentDownloadTaskDao *attachmentDownloadTaskDao);
    ~AttachmentDownloadTaskCache() override;

    AttachmentDownloadTaskCache(const AttachmentDownloadTaskCache &) = delete;
    AttachmentDownloadTaskCache &operator=(const AttachmentDownloadTaskCache &) = delete;

    void insertOrReplaceAttachmentDownloadTask(const AttachmentDownloadTask &task) override;
    void deleteAttachmentDownloadTaskByAttachmentId(qint64 attachmentId) override;
    AttachmentDownloadTask findAttachmentDownloadTaskByAttachmentId(qint64 attachmentId) override;
    // In ascending attachment id.
    QList<AttachmentDownloadTask> selectAllAttachmentDownloadTasks() override;

    // Forgets the loaded table; the next operation loads it again.
    void clear();
    bool isLoaded() const { return m_tasks.isLoaded(); }

    // "AttachmentDownloadTaskCache[<number of tasks loaded>]".
    QString toString() const;

private:
    QMap<qint64, AttachmentDownloadTask> &loadedTasks();

    AttachmentDownloadTaskDao *m_attachmentDownloadTaskDao;
    AttachmentTaskMap<AttachmentDownloadTask> m_tasks;
};

} // namespace storage_cache_impl
