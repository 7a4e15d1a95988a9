/*
 * Keeps the whole attachment download task table in a map keyed by attachment id. The map is
 * filled through m_tasks.loaded(), which is handed a loader that reads every task from the inner
 * DAO. Each write calls the inner DAO before touching the map, so a throwing DAO call leaves the
 * map unchanged. clear() hands the reload back to the next call.
 */
#include "storage/storage_cache/src/impl/attachment_download_task_cache.h"

#include "qtaux/qtaux_core/src/prime/string_util.h"

namespace storage_cache_impl {

AttachmentDownloadTaskCache::AttachmentDownloadTaskCache(AttachmentDownloadTaskDao *attachmentDownloadTaskDao)
    : m_attachmentDownloadTaskDao(attachmentDownloadTaskDao)
{
}

AttachmentDownloadTaskCache::~AttachmentDownloadTaskCache() = default;

void AttachmentDownloadTaskCache::insertOrReplaceAttachmentDownloadTask(const AttachmentDownloadTask &task)
{
    m_attachmentDownloadTaskDao->insertOrReplaceAttachmentDownloadTask(task);
    // This runs after the DAO write. If nothing was loaded yet, loading here already reads the new
    // row, and the insert then stores the same task again.
    loadedTasks().insert(task.attachmentId(), task);
}

void AttachmentDownloadTaskCache::deleteAttachmentDownloadTaskByAttachmentId(qint64 attachmentId)
{
    m_attachmentDownloadTaskDao->deleteAttachmentDownloadTaskByAttachmentId(attachmentId);
    loadedTasks().remove(attachmentId);
}

AttachmentDownloadTask AttachmentDownloadTaskCache::findAttachmentDownloadTaskByAttachmentId(qint64 attachmentId)
{
    // QMap::value gives a default-constructed task for an id that has no entry.
    return loadedTasks().value(attachmentId);
}

QList<AttachmentDownloadTask> AttachmentDownloadTaskCache::selectAllAttachmentDownloadTasks()
{
    // QMap keeps its keys sorted, so values() comes out in ascending attachment id.
    return loadedTasks().values();
}

void AttachmentDownloadTaskCache::clear()
{
    m_tasks.clear();
}

QString AttachmentDownloadTaskCache::toString() const
{
    // This reads m_tasks directly rather than loadedTasks(), so a const call never triggers a
    // load.
    return StringUtil::shortClassNameFromFullMethodName(
               QStringLiteral("storage_cache_impl::AttachmentDownloadTaskCache::toString"))
           + QLatin1Char('[') + QString::number(m_tasks.size()) + QLatin1Char(']');
}

QMap<qint64, AttachmentDownloadTask> &AttachmentDownloadTaskCache::loadedTasks()
{
    return m_tasks.loaded([this] { return m_attachmentDownloadTaskDao->selectAllAttachmentDownloadTasks(); });
}

} // namespace storage_cache_impl
