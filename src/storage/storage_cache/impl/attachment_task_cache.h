#pragma once

#include "storage/storage_cache/impl/attachment_task_map.h"
#include "storage/storage_interface/dao/attachment_task_kinds.h"

#include <QtCore/QString>

namespace storage_cache_impl {

// The task DAO of one kind in the storage cache: the whole task table in
// memory by attachment id, loaded on the first operation. Writes go to the
// inner DAO first and are then applied to the loaded map; a StorageException
// of the inner DAO passes through and leaves memory as it was. Instantiated
// for the two kinds in attachment_task_cache.cpp.
//
// Main thread only.
template<typename Kind>
class AttachmentTaskCache : public Kind::Dao
{
public:
    using Task = typename Kind::Task;

    // innerDao: not owned. Loads nothing.
    explicit AttachmentTaskCache(typename Kind::Dao *innerDao);
    ~AttachmentTaskCache() override;

    AttachmentTaskCache(const AttachmentTaskCache &) = delete;
    AttachmentTaskCache &operator=(const AttachmentTaskCache &) = delete;

    void insertOrReplaceTask(const Task &task) override;
    void deleteTaskByAttachmentId(qint64 attachmentId) override;
    Task findTaskByAttachmentId(qint64 attachmentId) override;
    QList<Task> selectAllTasks() override;

    // Forgets the loaded table; the next operation loads it again.
    void clear();
    bool isLoaded() const { return m_tasks.isLoaded(); }

    // "<Task>Cache[<number of tasks loaded>]", e.g. "AttachmentUploadTaskCache[2]".
    QString toString() const;

private:
    QMap<qint64, Task> &loadedTasks();

    typename Kind::Dao *m_innerDao;
    AttachmentTaskMap<Task> m_tasks;
};

} // namespace storage_cache_impl
