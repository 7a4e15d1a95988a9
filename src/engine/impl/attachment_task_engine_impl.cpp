/*
 * Implements the create, update and delete rules shared by the upload and download task engines,
 * with the DAO picked by Kind::dao and the event classes by the Kind's aliases. Every write runs
 * inside an EngineOperationScope over the storage, so the check and the write form one operation,
 * and the facade holds the emitted event until the outermost operation keeps its writes. A refused
 * call logs at critical level and returns without writing or emitting. The template is
 * instantiated at the end for both kinds because its member definitions live only in this file.
 */
#include "engine/impl/attachment_task_engine_impl.h"

#include "engine/engine.h"
#include "engine/events/attachment_download_task_created_engine_event.h"
#include "engine/events/attachment_download_task_deleted_engine_event.h"
#include "engine/events/attachment_download_task_updated_engine_event.h"
#include "engine/events/attachment_upload_task_created_engine_event.h"
#include "engine/events/attachment_upload_task_deleted_engine_event.h"
#include "engine/events/attachment_upload_task_updated_engine_event.h"
#include "engine/impl/attachment_task_deletion.h"
#include "engine/impl/engine_log.h"
#include "engine/impl/engine_operation_scope.h"
#include "persistent_data_entities/attachment/attachment.h"
#include "qtaux/qtaux_core/text/literal_concat.h"
#include "storage/storage_interface/dao/attachment_dao.h"
#include "storage/storage_interface/dao/attachment_download_task_dao.h"
#include "storage/storage_interface/dao/attachment_upload_task_dao.h"
#include "storage/storage_interface/storage.h"

namespace engine_impl {

AttachmentUploadTaskDao *AttachmentUploadTaskEngineKind::dao(Storage *storage)
{
    return storage->attachmentUploadTaskDao();
}

AttachmentDownloadTaskDao *AttachmentDownloadTaskEngineKind::dao(Storage *storage)
{
    return storage->attachmentDownloadTaskDao();
}

template<typename Kind>
AttachmentTaskEngineImpl<Kind>::AttachmentTaskEngineImpl(Storage *storage, Engine *engine)
    : Kind::Engine(engine)
    , m_storage(storage)
    , m_engine(engine)
{
}

template<typename Kind>
AttachmentTaskEngineImpl<Kind>::~AttachmentTaskEngineImpl() = default;

template<typename Kind>
void AttachmentTaskEngineImpl<Kind>::createTask(const Task &task)
{
    // Built at compile time from the kind's task name, once per instantiation, so the log text
    // names upload or download tasks.
    static constexpr auto kAlreadyCreated =
        qtaux::concatLiterals(Kind::taskName, " is already created for this attachment:");
    EngineOperationScope::run(m_storage, [&] {
        // The attachment is read first because a missing one refuses the call and because the
        // created event carries the attachment along with the task.
        const Attachment attachment = m_storage->attachmentDao()->findAttachmentByAttachmentId(task.attachmentId());
        if (attachment.isNull()) {
            engineCritical() << "Attachment not found by attachmentId=" << task.attachmentId();
            return;
        }
        auto *taskDao = Kind::dao(m_storage);
        // A second task for the same attachment is refused here, although insertOrReplaceTask
        // would overwrite it; replacing a stored task goes through updateTask.
        if (!taskDao->findTaskByAttachmentId(task.attachmentId()).isNull()) {
            engineCritical() << kAlreadyCreated.data() << attachment.toString();
            return;
        }
        taskDao->insertOrReplaceTask(task);
        emitEngineEvent(typename Kind::CreatedEvent(task, attachment));
    });
}

template<typename Kind>
void AttachmentTaskEngineImpl<Kind>::updateTask(const Task &task)
{
    static constexpr auto kNotFound = qtaux::concatLiterals(Kind::taskName, " not found by attachmentId=");
    EngineOperationScope::run(m_storage, [&] {
        // The old task found here is sent in the updated event together with the new one, so
        // listeners can compare the two.
        const Task oldTask = findTaskByAttachmentId(task.attachmentId());
        if (oldTask.isNull()) {
            engineCritical() << kNotFound.data() << task.attachmentId();
            return;
        }
        // Only an existing task for the attachment id is required; unlike createTask, the
        // attachment itself is not looked up again.
        Kind::dao(m_storage)->insertOrReplaceTask(task);
        emitEngineEvent(typename Kind::UpdatedEvent(task, oldTask));
    });
}

template<typename Kind>
void AttachmentTaskEngineImpl<Kind>::deleteTask(qint64 attachmentId)
{
    static constexpr auto kNotFound = qtaux::concatLiterals(Kind::taskName, " not found by attachmentId=");
    EngineOperationScope::run(m_storage, [&] {
        auto *taskDao = Kind::dao(m_storage);
        // The task is read before the row is removed so that the deleted event can carry its
        // contents.
        const Task task = taskDao->findTaskByAttachmentId(attachmentId);
        if (task.isNull()) {
            engineCritical() << kNotFound.data() << attachmentId;
            return;
        }
        taskDao->deleteTaskByAttachmentId(attachmentId);
        emitEngineEvent(typename Kind::DeletedEvent(task));
    });
}

template<typename Kind>
void AttachmentTaskEngineImpl<Kind>::deleteTasksByAttachmentIds(const FlatSet<qint64> &attachmentIds)
{
    // The outer scope makes the batch one operation: each nested deleteTask opens an inner scope,
    // and if one throws, the outer rollback also undoes the deletions already made and drops their
    // held events.
    EngineOperationScope::run(m_storage, [&] {
        deleteAttachmentTasksByAttachmentIds<Task>(
            attachmentIds, [this] { return selectAllTasks(); },
            [this](qint64 attachmentId) { deleteTask(attachmentId); });
    });
}

template<typename Kind>
typename Kind::Task AttachmentTaskEngineImpl<Kind>::findTaskByAttachmentId(qint64 attachmentId)
{
    // A plain read without a scope; when no task exists it returns whatever null task the DAO
    // gives.
    return Kind::dao(m_storage)->findTaskByAttachmentId(attachmentId);
}

template<typename Kind>
QList<typename Kind::Task> AttachmentTaskEngineImpl<Kind>::selectAllTasks()
{
    return Kind::dao(m_storage)->selectAllTasks();
}

// The header only declares the template, so these explicit instantiations provide the members that
// each kind's subclass inherits.
template class AttachmentTaskEngineImpl<AttachmentUploadTaskEngineKind>;
template class AttachmentTaskEngineImpl<AttachmentDownloadTaskEngineKind>;

} // namespace engine_impl
