/*
 * Keeps the whole task table of one kind in memory in front of the inner task DAO. Every operation
 * goes through loadedTasks, which loads the table on first use. Writes call the inner DAO before
 * touching the map, so a throw leaves memory as it was. Once loaded, reads never reach the DAO.
 */
#include "storage/storage_cache/impl/attachment_task_cache.h"

#include "persistent_data_entities/attachment/attachment_download_task.h"
#include "persistent_data_entities/attachment/attachment_upload_task.h"

namespace storage_cache_impl {

template<typename Kind>
AttachmentTaskCache<Kind>::AttachmentTaskCache(typename Kind::Dao *innerDao)
    : m_innerDao(innerDao)
{
}

template<typename Kind>
AttachmentTaskCache<Kind>::~AttachmentTaskCache() = default;

template<typename Kind>
void AttachmentTaskCache<Kind>::insertOrReplaceTask(const Task &task)
{
    m_innerDao->insertOrReplaceTask(task);
    // loadedTasks() runs after the inner write, so the first write on an unloaded cache loads a
    // table that already holds the task; the insert then just replaces that entry.
    loadedTasks().insert(task.attachmentId(), task);
}

template<typename Kind>
void AttachmentTaskCache<Kind>::deleteTaskByAttachmentId(qint64 attachmentId)
{
    m_innerDao->deleteTaskByAttachmentId(attachmentId);
    loadedTasks().remove(attachmentId);
}

template<typename Kind>
typename Kind::Task AttachmentTaskCache<Kind>::findTaskByAttachmentId(qint64 attachmentId)
{
    // For an unknown id, QMap::value returns a default-constructed Task.
    return loadedTasks().value(attachmentId);
}

template<typename Kind>
QList<typename Kind::Task> AttachmentTaskCache<Kind>::selectAllTasks()
{
    // The tasks come in ascending attachment id order, the QMap's order.
    return loadedTasks().values();
}

template<typename Kind>
void AttachmentTaskCache<Kind>::clear()
{
    m_tasks.clear();
}

template<typename Kind>
QString AttachmentTaskCache<Kind>::toString() const
{
    return QLatin1String(Kind::taskName) + QLatin1String("Cache[") + QString::number(m_tasks.size())
           + QLatin1Char(']');
}

template<typename Kind>
QMap<qint64, typename Kind::Task> &AttachmentTaskCache<Kind>::loadedTasks()
{
    return m_tasks.loaded([this] { return m_innerDao->selectAllTasks(); });
}

// The member definitions live only in this file, so these two lines produce the code for the
// upload and download kinds.
template class AttachmentTaskCache<AttachmentUploadTaskKind>;
template class AttachmentTaskCache<AttachmentDownloadTaskKind>;

} // namespace storage_cache_impl
