/*
 * Runs the periodic clean-up of download task rows. The constructor starts a repeating timer, and
 * each timeout calls deleteObsoleteAttachmentDownloadTasks. That method reads all tasks inside one
 * EngineOperationScope::run and deletes each one that isObsolete picks. isObsolete asks the
 * facade's attachment engine for the expected file size.
 */
#include "engine/impl/attachment_download_task_engine_impl.h"

#include "engine/attachment_engine.h"
#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/impl/engine_log.h"
#include "engine/impl/engine_operation_scope.h"
#include "persistent_data_entities/attachment/attachment.h"
#include "persistent_data_entities/attachment/attachment_download_task.h"

#include <QtCore/QFileInfo>
#include <QtCore/QTimer>

namespace engine_impl {

AttachmentDownloadTaskEngineImpl::AttachmentDownloadTaskEngineImpl(Storage *storage, Engine *engine)
    : AttachmentTaskEngineImpl(storage, engine)
    , m_obsoleteTasksCleanupTimer(new QTimer(this))
{
    // Through the interface, so that the clean-up is the engine's own operation.
    connect(m_obsoleteTasksCleanupTimer, &QTimer::timeout, this,
            [this] { deleteObsoleteAttachmentDownloadTasks(); });
    // Not single-shot, so the sweep repeats on every interval.
    m_obsoleteTasksCleanupTimer->setSingleShot(false);
    m_obsoleteTasksCleanupTimer->setInterval(ObsoleteTasksCleanupIntervalMillis);
    m_obsoleteTasksCleanupTimer->start();
}

AttachmentDownloadTaskEngineImpl::~AttachmentDownloadTaskEngineImpl() = default;

void AttachmentDownloadTaskEngineImpl::deleteObsoleteAttachmentDownloadTasks()
{
    EngineOperationScope::run(m_storage, [&] {
        // The list is read once before any deletion, so removing rows does not disturb the loop.
        const QList<AttachmentDownloadTask> tasks = selectAllTasks();
        for (const AttachmentDownloadTask &task : tasks) {
            if (isObsolete(task)) {
                deleteTask(task.attachmentId());
            }
        }
    });
}

bool AttachmentDownloadTaskEngineImpl::isObsolete(const AttachmentDownloadTask &task)
{
    // A transfer still under way keeps its task whatever its file looks like.
    if (task.state() != AttachmentDownloadTaskState::Completed) {
        return false;
    }
    const QFileInfo fileInfo(task.filePathName());
    if (!fileInfo.isFile()) {
        return true;
    }
    // A completed task whose attachment row is gone is logged at critical level and deleted as
    // obsolete.
    const Attachment attachment = m_engine->attachmentEngine()->findAttachmentByAttachmentId(task.attachmentId());
    if (attachment.isNull()) {
        engineCritical() << EngineError::attachmentNotFound(task.attachmentId());
        return true;
    }
    // Example: an attachment of 1000 bytes whose file holds 900 makes the task obsolete; equal
    // sizes keep it.
    return fileInfo.size() != attachment.fileSize();
}

} // namespace engine_impl
