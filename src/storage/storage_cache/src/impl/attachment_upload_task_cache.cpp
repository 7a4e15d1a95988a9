/*
 * Mirrors the whole attachment upload task table in a map keyed by attachment id, filled on demand
 * through m_tasks.loaded() with a loader that reads every task from the inner DAO. Writes reach
 * the inner DAO before the map, so an exception from it leaves memory as it was. clear() drops the
 * map, and the following call reloads it.
 */
#include "storage/storage_cache/src/impl/attachment_upload_task_cache.h"

#include "qtaux/qtaux_core/src/prime/string_util.h"

namespace storage_cache_impl {

AttachmentUploadTaskCache::AttachmentUploadTaskCache(AttachmentUploadTaskDao *attachmentUploadTaskDao)
    : m_attachmentUploadTaskDao(attachmentUploadTaskDao)
{
}

AttachmentUploadTaskCache::~AttachmentUploadTaskCache() = default;

void AttachmentUploadTaskCache::insertOrReplaceAttachmentUploadTask(const AttachmentUploadTask &task)
{
    m_attachmentUploadTaskDao->insertOrReplaceAttachmentUploadTask(task);
    // If the table was not loaded yet, loading here already picks up the row the DAO just wrote,
    // and this insert sets the same task again.
    loadedTasks().insert(task.attachmentId(), task);
}

void AttachmentUploadTaskCache::deleteAttachmentUploadTaskByAttachmentId(qint64 attachmentId)
{
    m_attachmentUploadTaskDao->deleteAttachmentUploadTaskByAttachmentId(attachmentId);
    loadedTasks().remove(attachmentId);
}

AttachmentUploadTask AttachmentUploadTaskCache::findAttachmentUploadTaskByAttachmentId(qint64 attachmentId)
{
    // An unknown id gives a default-constructed AttachmentUploadTask.
    return loadedTasks().value(attachmentId);
}

QList<AttachmentUploadTask> AttachmentUploadTaskCache::selectAllAttachmentUploadTasks()
{
    // Ascending order comes from QMap's sorted keys.
    return loadedTasks().values();
}

void AttachmentUploadTaskCache::clear()
{
    m_tasks.clear();
}

QString AttachmentUploadTaskCache::toString() const
{
    // m_tasks is read directly because loadedTasks() is non-const and could load.
    return StringUtil::shortClassNameFromFullMethodName(
               QStringLiteral("storage_cache_impl::AttachmentUploadTaskCache::toString"))
           + QLatin1Char('[') + QString::number(m_tasks.size()) + QLatin1Char(']');
}

QMap<qint64, AttachmentUploadTask> &AttachmentUploadTaskCache::loadedTasks()
{
    return m_tasks.loaded([this] { return m_attachmentUploadTaskDao->selectAllAttachmentUploadTasks(); });
}

} // namespace storage_cache_impl
