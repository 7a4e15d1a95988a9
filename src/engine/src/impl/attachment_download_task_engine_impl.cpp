/*
 * Stores attachment download tasks through the storage DAOs and announces each change as an engine
 * event. Every write runs inside EngineOperationScope::run on m_storage. create, update and delete
 * first check the stored state; if a check fails, they log at critical level and return with no
 * write and no event. A repeating timer calls the clean-up, and both it and batch deletion route
 * through deleteAttachmentDownloadTask, so each removed task gets its own deleted event.
 */
#include "engine/src/impl/attachment_download_task_engine_impl.h"

#include "engine/src/attachment_engine.h"
#include "engine/src/engine.h"
#include "engine/src/engine_error.h"
#include "engine/src/events/attachment_download_task_created_engine_event.h"
#include "engine/src/events/attachment_download_task_deleted_engine_event.h"
#include "engine/src/events/attachment_download_task_updated_engine_event.h"
#include "engine/src/impl/attachment_task_deletion.h"
#include "engine/src/impl/engine_log.h"
#include "engine/src/impl/engine_operation_scope.h"
#include "persistent_data_entities/src/attachment/attachment.h"
#include "persistent_data_entities/src/attachment/attachment_download_task.h"
#include "storage/storage_impl/src/dao/attachment_dao.h"
#include "storage/storage_impl/src/dao/attachment_download_task_dao.h"
#include "storage/storage_impl/src/storage.h"

#include <QtCore/QFileInfo>
#include <QtCore/QTimer>

namespace engine_impl {

AttachmentDownloadTaskEngineImpl::AttachmentDownloadTaskEngineImpl(Storage *storage, Engine *engine)
    : AttachmentDownloadTaskEngine(engine)
    , m_storage(storage)
    , m_engine(engine)
    , m_obsoleteTasksCleanupTimer(new QTimer(this))
{
    // Through the interface, so that the clean-up is the engine's own operation.
    connect(m_obsoleteTasksCleanupTimer, &QTimer::timeout, this,
            [this] { deleteObsoleteAttachmentDownloadTasks(); });
    // The timer repeats, so the clean-up runs once per interval for the whole life of the engine;
    // the first run comes one interval after construction, not at once.
    m_obsoleteTasksCleanupTimer->setSingleShot(false);
    m_obsoleteTasksCleanupTimer->setInterval(ObsoleteTasksCleanupIntervalMillis);
    m_obsoleteTasksCleanupTimer->start();
}

AttachmentDownloadTaskEngineImpl::~AttachmentDownloadTaskEngineImpl() = default;

void AttachmentDownloadTaskEngineImpl::createAttachmentDownloadTask(const AttachmentDownloadTask &task)
{
    EngineOperationScope::run(m_storage, [&] {
        // A task may be created only for a stored attachment, and at most one per attachment. The
        // attachment found here is also the one placed in the event.
        const Attachment attachment = m_storage->attachmentDao()->findAttachmentByAttachmentId(task.attachmentId());
        if (attachment.isNull()) {
            engineCritical() << "Attachment not found by attachmentId=" << task.attachmentId();
            return;
        }
        AttachmentDownloadTaskDao *taskDao = m_storage->attachmentDownloadTaskDao();
        if (!taskDao->findAttachmentDownloadTaskByAttachmentId(task.attachmentId()).isNull()) {
            engineCritical() << "AttachmentDownloadTask is already created for this attachment:"
                                        << attachment.toString();
            return;
        }
        // insertOrReplace acts as a plain insert here, because the check above has ruled out an
        // existing row.
        taskDao->insertOrReplaceAttachmentDownloadTask(task);
        emit engineEvent(AttachmentDownloadTaskCreatedEngineEvent(task, attachment));
    });
}

void AttachmentDownloadTaskEngineImpl::updateAttachmentDownloadTask(const AttachmentDownloadTask &task)
{
    EngineOperationScope::run(m_storage, [&] {
        // The old task is read before the write, so the event can carry both versions. Unlike
        // create, this path does not recheck that the attachment exists.
        const AttachmentDownloadTask oldTask = findAttachmentDownloadTaskByAttachmentId(task.attachmentId());
        if (oldTask.isNull()) {
            engineCritical() << "AttachmentDownloadTask not found by attachmentId=" << task.attachmentId();
            return;
        }
        m_storage->attachmentDownloadTaskDao()->insertOrReplaceAttachmentDownloadTask(task);
        emit engineEvent(AttachmentDownloadTaskUpdatedEngineEvent(task, oldTask));
    });
}

void AttachmentDownloadTaskEngineImpl::deleteAttachmentDownloadTask(qint64 attachmentId)
{
    EngineOperationScope::run(m_storage, [&] {
        AttachmentDownloadTaskDao *taskDao = m_storage->attachmentDownloadTaskDao();
        // The task is read before its row is removed, so the event carries the full deleted task.
        const AttachmentDownloadTask task = taskDao->findAttachmentDownloadTaskByAttachmentId(attachmentId);
        if (task.isNull()) {
            engineCritical() << "AttachmentDownloadTask not found by attachmentId=" << attachmentId;
            return;
        }
        taskDao->deleteAttachmentDownloadTaskByAttachmentId(attachmentId);
        emit engineEvent(AttachmentDownloadTaskDeletedEngineEvent(task));
    });
}

void AttachmentDownloadTaskEngineImpl::deleteAttachmentDownloadTasksByAttachmentIds(
    const FlatSet<qint64> &attachmentIds)
{
    EngineOperationScope::run(m_storage, [&] {
        // The per-id callback goes through deleteAttachmentDownloadTask, which opens its own scope
        // nested inside this one and emits one deleted event per task it removes.
        deleteAttachmentTasksByAttachmentIds<AttachmentDownloadTask>(
            attachmentIds, [this] { return selectAllAttachmentDownloadTasks(); },
            [this](qint64 attachmentId) { deleteAttachmentDownloadTask(attachmentId); });
    });
}

AttachmentDownloadTask AttachmentDownloadTaskEngineImpl::findAttachmentDownloadTaskByAttachmentId(qint64 attachmentId)
{
    return m_storage->attachmentDownloadTaskDao()->findAttachmentDownloadTaskByAttachmentId(attachmentId);
}

QList<AttachmentDownloadTask> AttachmentDownloadTaskEngineImpl::selectAllAttachmentDownloadTasks()
{
    return m_storage->attachmentDownloadTaskDao()->selectAllAttachmentDownloadTasks();
}

void AttachmentDownloadTaskEngineImpl::deleteObsoleteAttachmentDownloadTasks()
{
    EngineOperationScope::run(m_storage, [&] {
        // The loop walks this local list, so deleting rows as it goes does not change what it
        // iterates over.
        const QList<AttachmentDownloadTask> tasks = selectAllAttachmentDownloadTasks();
        for (const AttachmentDownloadTask &task : tasks) {
            if (isObsolete(task)) {
                deleteAttachmentDownloadTask(task.attachmentId());
            }
        }
    });
}

// Example: a Completed task whose file has 1000 bytes and whose attachment says 1000 is kept. A
// size of 999, a missing file or a missing attachment makes the task obsolete. A task in any other
// state is kept without touching the disk.
bool AttachmentDownloadTaskEngineImpl::isObsolete(const AttachmentDownloadTask &task)
{
    // A transfer still under way keeps its task whatever its file looks like.
    if (task.state() != AttachmentDownloadTaskState::Completed) {
        return false;
    }
    const QFileInfo fileInfo(task.filePathName());
    // isFile is false both for a missing path and for a directory, so either counts as obsolete
    // before any attachment lookup.
    if (!fileInfo.isFile()) {
        return true;
    }
    const Attachment attachment = m_engine->attachmentEngine()->findAttachmentByAttachmentId(task.attachmentId());
    // A task left without its attachment counts as obsolete, so the clean-up removes it after
    // logging the missing id.
    if (attachment.isNull()) {
        engineCritical() << EngineError::attachmentNotFound(task.attachmentId());
        return true;
    }
    return fileInfo.size() != attachment.fileSize();
}

} // namespace engine_impl
