#pragma once

#include "engine/impl/attachment_task_engine_impl.h"

class QTimer;

namespace engine_impl {

// The download task engine over the storage. Once an hour, first one hour
// after construction, a timer (a child of the engine) runs
// deleteObsoleteAttachmentDownloadTasks through the interface.
class AttachmentDownloadTaskEngineImpl : public AttachmentTaskEngineImpl<AttachmentDownloadTaskEngineKind>
{
    Q_OBJECT

public:
    static constexpr int ObsoleteTasksCleanupIntervalMillis = 3600000;

    // storage: not owned, must outlive the engine. engine: the facade, also
    // the Qt parent; its attachment engine answers the clean-up's lookups.
    AttachmentDownloadTaskEngineImpl(Storage *storage, Engine *engine);
    ~AttachmentDownloadTaskEngineImpl() override;

    // Deletes the task rows of completed downloads whose file is gone, is no
    // regular file, has not the attachment's size, or whose attachment is
    // gone. Files and attachments are left alone.
    void deleteObsoleteAttachmentDownloadTasks() override;

signals:
    void engineEvent(const EngineEvent &event);

private:
    void emitEngineEvent(const EngineEvent &event) override { emit engineEvent(event); }
    bool isObsolete(const AttachmentDownloadTask &task);

    QTimer *m_obsoleteTasksCleanupTimer;
};

} // namespace engine_impl
