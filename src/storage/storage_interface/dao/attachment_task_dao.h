#pragma once

#include <QtCore/QList>
#include <QtCore/QtGlobal>

// The tasks of one kind (upload or download) of attachments: at most one per
// attachment, keyed by the attachment's id. Implemented over SQLite in
// storage_impl and by the storage cache. Every operation throws
// StorageException on a storage failure; a lookup that finds nothing returns
// the null task or an empty list.
template<typename Task>
class AttachmentTaskDao
{
public:
    virtual ~AttachmentTaskDao() = default;

    // Replaces the attachment's task as a whole.
    virtual void insertOrReplaceTask(const Task &task) = 0;
    virtual void deleteTaskByAttachmentId(qint64 attachmentId) = 0;
    virtual Task findTaskByAttachmentId(qint64 attachmentId) = 0;
    // In ascending attachment id.
    virtual QList<Task> selectAllTasks() = 0;
};
