/*
 * Keeps at most one upload task per stored attachment and announces each stored change through
 * engineEvent. Each mutating method runs its checks, its write and its emit together inside one
 * EngineOperationScope::run over the storage. A failed check logs a critical line and returns
 * before any write or event. The two finders read the task DAO directly, outside any scope.
 */
#include "engine/src/impl/attachment_upload_task_engine_impl.h"

#include "engine/src/engine.h"
#include "engine/src/events/attachment_upload_task_created_engine_event.h"
#include "engine/src/events/attachment_upload_task_deleted_engine_event.h"
#include "engine/src/events/attachment_upload_task_updated_engine_event.h"
#include "engine/src/impl/attachment_task_deletion.h"
#include "engine/src/impl/engine_log.h"
#include "engine/src/impl/engine_operation_scope.h"
#include "persistent_data_entities/src/attachment/attachment.h"
#include "persistent_data_entities/src/attachment/attachment_upload_task.h"
#include "storage/storage_impl/src/dao/attachment_dao.h"
#include "storage/storage_impl/src/dao/attachment_upload_task_dao.h"
#include "storage/storage_impl/src/storage.h"


namespace engine_impl {

AttachmentUploadTaskEngineImpl::AttachmentUploadTaskEngineImpl(Storage *storage, Engine *engine)
    : AttachmentUploadTaskEngine(engine)
    , m_storage(storage)
    , m_engine(engine)
{
}

AttachmentUploadTaskEngineImpl::~AttachmentUploadTaskEngineImpl() = default;

void AttachmentUploadTaskEngineImpl::createAttachmentUploadTask(const AttachmentUploadTask &task)
{
    // The attachment is looked up first for two reasons: to refuse a task for an attachment that
    // is not stored, and to put the attachment into the created event.
    EngineOperationScope::run(m_storage, [&] {
        const Attachment attachment = m_storage->attachmentDao()->findAttachmentByAttachmentId(task.attachmentId());
        if (attachment.isNull()) {
            engineCritical() << "Attachment not found by attachmentId=" << task.attachmentId();
            return;
        }
        AttachmentUploadTaskDao *taskDao = m_storage->attachmentUploadTaskDao();
        // Because this check refuses a second task for the same attachment, the insert-or-replace
        // below only ever inserts here.
        if (!taskDao->findAttachmentUploadTaskByAttachmentId(task.attachmentId()).isNull()) {
            engineCritical() << "AttachmentUploadTask is already created for this attachment:"
                                        << attachment.toString();
            return;
        }
        taskDao->insertOrReplaceAttachmentUploadTask(task);
        // The event is emitted only after the write has returned, so a write that throws emits
        // nothing.
        emit engineEvent(AttachmentUploadTaskCreatedEngineEvent(task, attachment));
    });
}

void AttachmentUploadTaskEngineImpl::updateAttachmentUploadTask(const AttachmentUploadTask &task)
{
    EngineOperationScope::run(m_storage, [&] {
        // The old task is read before the replace so the updated event can carry both versions; an
        // update for an attachment without a task is refused rather than turned into a create.
        const AttachmentUploadTask oldTask = findAttachmentUploadTaskByAttachmentId(task.attachmentId());
        if (oldTask.isNull()) {
            engineCritical() << "AttachmentUploadTask not found by attachmentId=" << task.attachmentId();
            return;
        }
        m_storage->attachmentUploadTaskDao()->insertOrReplaceAttachmentUploadTask(task);
        emit engineEvent(AttachmentUploadTaskUpdatedEngineEvent(task, oldTask));
    });
}

void AttachmentUploadTaskEngineImpl::deleteAttachmentUploadTask(qint64 attachmentId)
{
    EngineOperationScope::run(m_storage, [&] {
        AttachmentUploadTaskDao *taskDao = m_storage->attachmentUploadTaskDao();
        const AttachmentUploadTask task = taskDao->findAttachmentUploadTaskByAttachmentId(attachmentId);
        if (task.isNull()) {
            engineCritical() << "AttachmentUploadTask not found by attachmentId=" << attachmentId;
            return;
        }
        // The task was read before the delete so the deleted event can still carry its full
        // contents once the row is gone.
        taskDao->deleteAttachmentUploadTaskByAttachmentId(attachmentId);
        emit engineEvent(AttachmentUploadTaskDeletedEngineEvent(task));
    });
}

void AttachmentUploadTaskEngineImpl::deleteAttachmentUploadTasksByAttachmentIds(const FlatSet<qint64> &attachmentIds)
{
    EngineOperationScope::run(m_storage, [&] {
        // The helper is given a way to list all tasks and a way to delete one. Each deletion goes
        // through deleteAttachmentUploadTask, so every deleted task is checked, written and
        // announced with its own event, and its own scope opens within this one.
        deleteAttachmentTasksByAttachmentIds<AttachmentUploadTask>(
            attachmentIds, [this] { return selectAllAttachmentUploadTasks(); },
            [this](qint64 attachmentId) { deleteAttachmentUploadTask(attachmentId); });
    });
}

AttachmentUploadTask AttachmentUploadTaskEngineImpl::findAttachmentUploadTaskByAttachmentId(qint64 attachmentId)
{
    return m_storage->attachmentUploadTaskDao()->findAttachmentUploadTaskByAttachmentId(attachmentId);
}

QList<AttachmentUploadTask> AttachmentUploadTaskEngineImpl::selectAllAttachmentUploadTasks()
{
    return m_storage->attachmentUploadTaskDao()->selectAllAttachmentUploadTasks();
}

} // namespace engine_impl
